#include "ops/SaveBinaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "files/FileErrors.h"
#include "files/SavedFile.h"
#include "link/ChipActions.h"
#include "ops/ChipReadout.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr uint8_t kErased = 0xFF;

// One unit of the end-of-data search: the bar runs from full towards empty.
// It starts at the range that was set for the chip and stops at 0, also
// when the search makes more steps than the bar has.
void ProgressStepBackwards(Session& session) {
  ProgressState& progress = session.progress;
  if (++progress.ProgressCount < progress.ProgressStepSize) return;
  PumpMessages(session);
  ++progress.ProgressPosition;
  const int full = static_cast<int>(std::min<uint32_t>(session.device.MemorySize, kProgressBarSteps));
  SetProgressPosition(session, std::max(0, full - progress.ProgressPosition));
  progress.ProgressCount = 0;
}

StatusCode BlockNotWritten(Session& session, const std::string& path, int error) {
  MessageBoxBeep(session, kBlockNotWrittenNotice);
  ShowFileError(session, path, error);
  return kWriteFailed;
}

// Everything between the power-up and the end of reading; the file is
// committed later, once the chip is off.
StatusCode SaveBinaryData(Session& session, const std::string& path, SavedFile& file) {
  FileState& files = session.files;
  const uint32_t size = session.device.MemorySize;
  SetProgressRange(session, size);
  const std::optional<uint32_t> end = session.settings.FFSave != 0 ? size : FindEndOfData(session);
  if (!end) return session.CancelRequested == 0 && !session.link.LinkFailed ? kOnlyBlankCells : kWriteFailed;
  files.ChipAddress = 0;
  SetProgressRange(session, *end);
  SetStatus(session, kSaveStatus);

  if (!file.Open()) {
    ShowFileError(session, path, file.Error());
    return kWriteFailed;
  }
  RestartAddressing(session);
  while (files.ChipAddress < *end) {
    const uint32_t count = ReadChipBlock(session, *end);
    if (session.CancelRequested != 0 || session.link.LinkFailed) break;  // the block being read is dropped
    errno = 0;
    if (std::fwrite(files.BlockBuffer.data(), 1, count, file.Stream()) != count) {
      return BlockNotWritten(session, path, errno);
    }
  }
  // Bytes after a time-out would be stale: no file that looks like the chip.
  if (session.link.LinkFailed) return kWriteFailed;
  if (session.CancelRequested != 0) {
    file.KeepPartial();
    return kWriteFailed;
  }
  return kOk;
}

}  // namespace

StatusCode SaveBinaryFile(Session& session, const std::string& path) {
  session.feedback.AllowCancel(true);
  session.feedback.RepaintNow();
  PowerUp(session);
  StartReading(session);
  SavedFile file(path);
  const StatusCode result = SaveBinaryData(session, path, file);
  EndReading(session);
  PowerDown(session);
  // Bytes are whole only when the link lived to the end.
  if (result != kOk) return result;
  if (session.link.LinkFailed) return kWriteFailed;
  if (!file.Commit()) return BlockNotWritten(session, path, file.Error());
  return kOk;
}

std::optional<uint32_t> FindEndOfData(Session& session) {
  FileState& files = session.files;
  SetStatus(session, kSearchEndStatus);
  uint32_t address = session.device.MemorySize;
  files.ChipAddress = address;
  RestartAddressing(session);
  uint8_t value = kErased;
  while (address > 0 && !session.link.LinkFailed) {
    --address;
    ProgressStepBackwards(session);
    value = ReadByteAt(session, address);
    if (value != kErased || session.CancelRequested != 0 || session.link.LinkFailed) break;
  }
  if (session.CancelRequested != 0 || session.link.LinkFailed) return std::nullopt;
  if (value == kErased) {
    MessageBoxBeep(session, kOnlyBlankCellsNotice);
    return std::nullopt;
  }
  return address + 1;
}

}  // namespace zevode
