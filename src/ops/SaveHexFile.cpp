#include "ops/SaveHexFile.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "files/FileErrors.h"
#include "files/HexWriter.h"
#include "files/LineSink.h"
#include "files/SavedFile.h"
#include "link/ChipActions.h"
#include "ops/ChipReadout.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

// Lines are small; a buffer of a block's size keeps the writes few.
constexpr size_t kStreamBuffer = 65536;

// A fixed record of the dialect, when it has one, pushed to the file at
// once: the stream's buffer would otherwise hide that it could not be
// written, and its own notice would never show. False after the notices.
bool WriteFixedRecord(Session& session, const std::string& path, std::FILE* file, const char* record,
                      const char* notice) {
  if (record == nullptr) return true;
  const std::string line = std::string(record) + kLineEnd;
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fflush(file) == 0) return true;
  const int error = errno;
  MessageBoxBeep(session, notice);
  ShowFileError(session, path, error);
  return false;
}

// The data records of the whole chip, block by block. False after the
// notices when a record could not be written; true also when the reading
// stopped early ("Abbrechen", a dead link), which the caller looks at.
bool WriteChipRecords(Session& session, const std::string& path, HexFormat format, LineSink& sink) {
  FileState& files = session.files;
  const uint32_t size = session.device.MemorySize;
  while (files.ChipAddress < size) {
    const uint32_t address = files.ChipAddress;
    const uint32_t count = ReadChipBlock(session, size);
    if (session.CancelRequested != 0 || session.link.LinkFailed) return true;
    if (!FormatHexBlock(session, format, sink, files.BlockBuffer.data(), address, count)) {
      ShowFileError(session, path, sink.LastError());
      return false;
    }
  }
  return true;
}

// Everything between the power-up and the end of reading: false when a
// record could not be written.
bool WriteRecordsWhileReading(Session& session, const std::string& path, HexFormat format, std::FILE* file) {
  const HexFormatInfo& info = *FindHexFormat(format);
  FileLineSink sink(file);
  return WriteFixedRecord(session, path, file, info.HeaderRecord, kHeaderRecordNotWritten) &&
         WriteFixedRecord(session, path, file, info.IdentificationRecord, kIdentificationRecordNotWritten) &&
         WriteChipRecords(session, path, format, sink);
}

}  // namespace

StatusCode SaveHexFile(Session& session, const std::string& path, HexFormat format) {
  std::vector<char> streamBuffer(kStreamBuffer);  // outlives the stream
  SavedFile file(path);
  if (FamilyOf(format) == HexFamily::None || !file.Open()) {
    if (FamilyOf(format) != HexFamily::None) ShowFileError(session, path, file.Error());
    PowerDown(session);
    return kWriteFailed;
  }
  // Refused, the stream keeps a buffer of its own, which works as well.
  (void)std::setvbuf(file.Stream(), streamBuffer.data(), _IOFBF, streamBuffer.size());

  session.feedback.AllowCancel(true);
  SetStatus(session, kSaveStatus);
  PowerUp(session);
  FileState& files = session.files;
  files.ChipAddress = 0;
  StartReading(session);
  files.LineNumber = 0;
  RestartAddressing(session);
  const bool written = WriteRecordsWhileReading(session, path, format, file.Stream());
  EndReading(session);
  PowerDown(session);

  // Records after a time-out would hold stale bytes: no file that looks like the chip.
  if (!written || session.link.LinkFailed) return kWriteFailed;
  if (session.CancelRequested != 0) {
    file.KeepPartial();
    return kWriteFailed;
  }
  const std::string endRecord = EndRecordFor(format, files.LineNumber);
  if (!endRecord.empty() && !WriteFixedRecord(session, path, file.Stream(), endRecord.c_str(), kEndRecordNotWritten)) {
    return kWriteFailed;
  }
  if (!file.Commit()) {
    ShowFileError(session, path, file.Error());
    return kWriteFailed;
  }
  return kOk;
}

}  // namespace zevode
