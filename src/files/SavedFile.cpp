#include "files/SavedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "base/PathParts.h"
#include "files/DataFile.h"

namespace zevode {

namespace {

// Tries for a free temporary name; another save of the same name in the same
// directory is the only thing that can take one.
constexpr int kTemporaryAttempts = 100;

// The file a link points to, so that the link itself stays a link.
std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

SavedFile::SavedFile(std::string target) : target_(std::move(target)) {}

SavedFile::~SavedFile() { Discard(); }

bool SavedFile::Open() {
  struct stat status {};
  if (::stat(target_.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return OpenDirect();
    // The replacement must not get past a file that the user may not write.
    const int probe = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) {
      error_ = errno;
      return false;
    }
    ::close(probe);
    existed_ = true;
    existingMode_ = status.st_mode & 07777;
    replaced_ = Resolved(target_);
  } else {
    struct stat link {};
    // A link that points nowhere yet: a direct open creates the file it names.
    if (errno != ENOENT || ::lstat(target_.c_str(), &link) == 0) return OpenDirect();
    replaced_ = target_;
  }
  return CreateTemporary(SplitPath(replaced_).DriveAndDirectory()) || OpenDirect();
}

bool SavedFile::CreateTemporary(const std::string& beside) {
  // Not made of the target's name: a name near the limit of 255 bytes would
  // leave no room for it, and the save would have to write in place.
  const std::string stem = beside + ".zevode-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const std::string name = stem + std::to_string(attempt);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (existed_) ::fchmod(fd, existingMode_);
    file_.reset(::fdopen(fd, "wb"));
    if (!file_) {
      ::close(fd);
      ::unlink(name.c_str());
      return false;
    }
    temporary_ = name;
    return true;
  }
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
  if (written && !temporary_.empty() && ::fsync(::fileno(file_.get())) != 0) {
    written = false;
    error_ = errno;
  }
  if (!CloseChecked(file_) && written) {
    written = false;
    error_ = errno;
  }
  if (temporary_.empty()) return written;
  if (written && std::rename(temporary_.c_str(), replaced_.c_str()) != 0) {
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
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace zevode
