#include "files/SavedFile.h"

#include <cerrno>
#include <optional>
#include <utility>

#include "base/FileSystem.h"
#include "base/PathParts.h"
#include "files/DataFile.h"

namespace zevode {

namespace {

// Tries for a free temporary name; another save of the same name in the same
// directory is the only thing that can take one.
constexpr int kTemporaryAttempts = 100;

}  // namespace

SavedFile::SavedFile(std::string target) : target_(std::move(target)) {}

SavedFile::~SavedFile() { Discard(); }

bool SavedFile::Open() {
  // Another user's link would choose the file that is written, and a link
  // that points nowhere would create whatever it names.
  if (IsForeignLink(target_)) {
    error_ = EACCES;
    return false;
  }
  const PathStatus status = StatusOfPath(target_);
  if (status.Kind == PathKind::kDanglingLink) {
    error_ = EEXIST;
    return false;
  }
  // Anything but a regular file is written directly.
  if (status.Kind == PathKind::kOther) return OpenDirect();
  if (status.Kind == PathKind::kRegular) {
    // The replacement must not get past a file that the user may not write.
    error_ = WriteAccessError(target_);
    if (error_ != 0) return false;
    existed_ = true;
    existingMode_ = status.Mode;
    // The file a link points to, so that the link itself stays a link.
    replaced_ = ResolvedPath(target_).value_or(target_);
  } else {
    replaced_ = target_;
  }
  if (CreateTemporary(SplitPath(replaced_).DriveAndDirectory())) return true;
  // Every temporary name taken: writing in place could leave half a file.
  if (error_ == EEXIST) return false;
  return OpenDirect();
}

bool SavedFile::CreateTemporary(const std::string& beside) {
  // Not made of the target's name: a name near the limit of 255 bytes would
  // leave no room for it, and the save would have to write in place.
  const std::string stem = beside + ".zevode-" + std::to_string(ProcessNumber()) + "-";
  const std::optional<unsigned> mode = existed_ ? std::optional<unsigned>(existingMode_) : std::nullopt;
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const std::string name = stem + std::to_string(attempt);
    file_ = CreateNewFile(name, mode);
    if (!file_) {
      if (errno == EEXIST) continue;
      return false;
    }
    temporary_ = name;
    return true;
  }
  error_ = EEXIST;
  return false;
}

bool SavedFile::OpenDirect() {
  temporary_.clear();
  file_ = OpenStream(target_, "wb");
  if (!file_) {
    error_ = errno;
    return false;
  }
  return true;
}

bool SavedFile::Commit() {
  if (!file_) return false;
  bool written = std::fflush(file_.get()) == 0;
  if (!written) error_ = errno;
  // A temporary file must be on the disk before it replaces anything.
  if (written && !temporary_.empty() && !SyncToDisk(file_.get())) {
    written = false;
    error_ = errno;
  }
  if (!CloseChecked(file_) && written) {
    written = false;
    error_ = errno;
  }
  if (temporary_.empty()) return written;
  if (written && !ReplaceFile(temporary_, replaced_)) {
    written = false;
    error_ = errno;
  }
  if (written) {
    temporary_.clear();
  } else {
    RemoveTemporary();
  }
  return written;
}

void SavedFile::KeepPartial() {
  if (!temporary_.empty() && existed_) {
    Discard();
    return;
  }
  if (!Commit()) Discard();
}

void SavedFile::Discard() {
  file_.reset();
  RemoveTemporary();
}

void SavedFile::RemoveTemporary() {
  if (temporary_.empty()) return;
  RemoveFile(temporary_);
  temporary_.clear();
}

}  // namespace zevode
