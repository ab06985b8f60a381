#include "files/ChipBuffer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "base/FileSystem.h"
#include "base/Format.h"
#include "base/PathParts.h"
#include "base/StatusCode.h"
#include "files/DataFile.h"
#include "files/FileErrors.h"
#include "files/HexFormat.h"
#include "files/HexReader.h"
#include "files/SourceSize.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

// A write of the ChipBuffer failed: both notices, the file closed.
StatusCode ChipBufferWriteFailed(Session& session, int error) {
  MessageBoxBeep(session, kChipBufferWriteMessage);
  ShowFileError(session, session.files.ChipBufferPath, error);
  session.files.OutputFile.reset();
  session.files.ChipBufferPosition = FileState::kUnknownPosition;
  return kWriteFailed;
}

// Everything written must have reached the file before the image is
// reported good; a stream's buffer can hide a full disk until here.
bool Flushed(std::FILE* file) { return std::fflush(file) == 0; }

}  // namespace

std::string ComposeChipBufferPath(const Session& session) {
  const std::string& iniPath = session.settings.IniPath;
  const std::string directory =
      iniPath.empty() ? session.environment.StartDirectory : SplitPath(iniPath).DriveAndDirectory();
  return directory + kChipBufferName;
}

StatusCode CreateChipBuffer(Session& session) {
  FileState& files = session.files;
  files.ChipBufferPath = ComposeChipBufferPath(session);
  files.ChipBufferPosition = FileState::kUnknownPosition;
  // Created anew, never through whatever holds the name: a link planted
  // there would have the buffer written over the file it points to. Only a
  // buffer that this user left earlier gives way.
  RemoveOwnFile(files.ChipBufferPath);
  files.OutputFile = CreateNewFile(files.ChipBufferPath, std::nullopt);
  if (!files.OutputFile) {
    // A directory of that name is refused as a directory for a data file is.
    const int created = errno;
    const int error = IsDirectory(files.ChipBufferPath) ? EISDIR : created;
    ShowFileError(session, files.ChipBufferPath, error);
    return kWriteFailed;
  }
  std::array<uint8_t, 4096> erased;
  erased.fill(0xFF);
  uint32_t remaining = session.device.MemorySize;
  while (remaining > 0) {
    const size_t chunk = std::min<size_t>(remaining, erased.size());
    errno = 0;
    if (std::fwrite(erased.data(), 1, chunk, files.OutputFile.get()) != chunk) {
      return ChipBufferWriteFailed(session, errno);
    }
    remaining -= static_cast<uint32_t>(chunk);
  }
  if (!Flushed(files.OutputFile.get())) return ChipBufferWriteFailed(session, errno);
  std::rewind(files.OutputFile.get());
  files.ChipBufferPosition = 0;
  return kOk;
}

StatusCode FillChipBuffer(Session& session, HexFormat format) {
  FileState& files = session.files;
  SetProgressRange(session, files.ByteCount);
  files.ChipAddress = 0;
  StartHexPass(session);
  files.ChipBufferWritten = 0;
  SetStatus(session, "Erstelle TEMP-Datei");

  StatusCode result = kOk;
  do {
    result = ReadHexRecord(session, format);
    // HighestAddress already holds the record just read.
    if (session.device.MemorySize <= files.HighestAddress) {
      MessageBoxBeep(session, kTooMuchDataMessage);
      SetProgressPosition(session, 0);
      return kFileError;
    }
    if (result == kOk && WriteChipBufferRecord(session) != kOk) {
      SetProgressPosition(session, 0);
      return kChipBufferWrite;
    }
  } while (result != kFileError && result != kEndOfHexData);

  SetProgressPosition(session, 0);
  if (result == kFileError) {
    MessageBoxBeep(session, kHexReadFailedMessage);
    return kFileError;
  }
  if (!Flushed(files.OutputFile.get())) {
    ChipBufferWriteFailed(session, errno);
    return kChipBufferWrite;
  }
  return kOk;
}

StatusCode WriteChipBufferRecord(Session& session) {
  FileState& files = session.files;
  std::FILE* image = files.OutputFile.get();
  if (files.ChipBufferPosition != files.ChipAddress &&
      std::fseek(image, static_cast<long>(files.ChipAddress), SEEK_SET) != 0) {
    const int error = errno;
    ShowFileError(session, files.ChipBufferPath, error);
    files.OutputFile.reset();
    files.ChipBufferPosition = FileState::kUnknownPosition;
    return kWriteFailed;
  }
  errno = 0;
  if (std::fwrite(files.BlockBuffer.data(), 1, files.BlockFill, image) != files.BlockFill) {
    return ChipBufferWriteFailed(session, errno);
  }
  files.ChipBufferPosition = uint64_t{files.ChipAddress} + files.BlockFill;
  files.ChipBufferWritten += files.BlockFill;
  SetProgressPosition(session, static_cast<int>(files.ChipBufferWritten / session.progress.ProgressStepSize));
  return kOk;
}

StatusCode DeleteChipBuffer(Session& session) {
  FileState& files = session.files;
  if (files.ChipBufferPath.empty()) files.ChipBufferPath = ComposeChipBufferPath(session);
  if (std::remove(files.ChipBufferPath.c_str()) != 0) {
    const int error = errno;
    ShowFileError(session, files.ChipBufferPath, error);
    return kChipBufferDelete;
  }
  return kOk;
}

StatusCode PrepareChipBuffer(Session& session, HexFormat format) {
  FileState& files = session.files;
  files.InputFile = OpenStream(session.settings.LastFilePath, "r");
  if (!files.InputFile) {
    const int error = errno;
    ShowDataFileError(session, error);
    return kFileError;
  }
  const std::string chipBufferPath = ComposeChipBufferPath(session);
  // The data file must not be the ChipBuffer, by any name or link: creating it would empty the data.
  if (SameFile(files.InputFile.get(), chipBufferPath)) {
    files.CloseAll();
    MessageBoxBeep(session, Formatted(kDataFileIsChipBufferFormat, chipBufferPath.c_str()));
    return kChipBufferWrite;
  }
  if (CreateChipBuffer(session) != kOk) {
    files.CloseAll();
    return kChipBufferWrite;
  }
  // Whatever failed in the fill, its notices are shown and the run ends as
  // one that could not use its file: kFileError, also for a failed write.
  const StatusCode filled = FillChipBuffer(session, format);
  files.InputFile.reset();
  if (filled == kOk && !CloseChecked(files.OutputFile)) {
    ChipBufferWriteFailed(session, errno);
    return kFileError;
  }
  files.CloseAll();
  if (filled != kOk) return kFileError;
  files.InputFile = OpenStream(files.ChipBufferPath, "rb");
  if (!files.InputFile) {
    const int error = errno;
    ShowFileError(session, files.ChipBufferPath, error);
    return kFileError;
  }
  return kOk;
}

StatusCode ReleaseChipBuffer(Session& session, StatusCode result) {
  session.files.InputFile.reset();
  if (session.settings.DeleteTemp > 0 && DeleteChipBuffer(session) != kOk) return kChipBufferDelete;
  return result;
}

}  // namespace zevode
