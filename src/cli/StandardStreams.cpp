#include "cli/StandardStreams.h"

#include <cerrno>

#include "base/FileHandle.h"
#include "base/FileSystem.h"
#include "base/Format.h"
#include "cli/CancelSignal.h"
#include "cli/ChipCommand.h"
#include "files/DataFile.h"
#include "files/FileErrors.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

namespace {

// The temporary file could not be made or filled.
ExitStatus CopyFailed(CliRun& run, const std::string& name, int error) {
  if (error == EINTR || CancelSignalled()) return ExitStatus::kCancelled;
  ShowFileError(run.session, name, error);
  return ExitStatus::kFileError;
}

}  // namespace

ExitStatus InputFile::Open(CliRun& run, const std::string& name) {
  Session& session = run.session;
  if (name != kStandardStream) {
    if (StatusOfPath(name).Kind == PathKind::kOther && !IsDirectory(name)) {
      MessageBoxBeep(session, Formatted(kNotARegularFileFormat, name.c_str()));
      return ExitStatus::kFileError;
    }
    path_ = name;
    return ExitStatus::kSuccess;
  }
  if (IsTerminal(run.In)) {
    MessageBoxBeep(session, kInputIsTerminal);
    return ExitStatus::kUsage;
  }
  return Copy(run, run.In, name);
}

ExitStatus InputFile::OpenCopy(CliRun& run, const std::string& name) {
  const ExitStatus opened = Open(run, name);
  if (opened != ExitStatus::kSuccess || name == kStandardStream) return opened;
  FileHandle file = OpenStream(name, "rb");
  if (!file) {
    ShowFileError(run.session, name, errno);
    return ExitStatus::kFileError;
  }
  return Copy(run, file.get(), name);
}

ExitStatus InputFile::Copy(CliRun& run, std::FILE* from, const std::string& name) {
  if (!copy_.Create()) return CopyFailed(run, name, errno);
  const int error = CopyStream(from, copy_.Stream());
  if (error != 0) return CopyFailed(run, name, error);
  if (!copy_.Close()) return CopyFailed(run, name, errno);
  path_ = copy_.Path();
  return ExitStatus::kSuccess;
}

ExitStatus OutputFile::Open(CliRun& run, const std::string& name) {
  if (name != kStandardStream) {
    path_ = name;
    return ExitStatus::kSuccess;
  }
  if (!copy_.Create() || !copy_.Close()) return CopyFailed(run, name, errno);
  path_ = copy_.Path();
  return ExitStatus::kSuccess;
}

ExitStatus OutputFile::Deliver(CliRun& run, ExitStatus status) {
  if (status != ExitStatus::kSuccess || !ToStandardOutput()) return status;
  FileHandle written = OpenStream(path_, "rb");
  if (!written) return CopyFailed(run, kStandardStream, errno);
  // A failed write to the standard output is reported when the run ends.
  (void)CopyStream(written.get(), run.Out);
  return status;
}

}  // namespace zevode
