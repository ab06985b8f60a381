#pragma once

#include <cstdio>
#include <string>

#include "base/FileHandle.h"

namespace zevode {

// A data file being saved. A target that is a regular file, or does not
// exist yet, is written beside itself under a hidden temporary name and
// takes the target's place only once everything written has reached the
// disk: a save that fails or is stopped never leaves the user's existing
// file truncated or half written. A target that exists as anything else (a
// device such as /dev/full, a pipe) is written directly, as is any target
// whose directory takes no temporary file. Refused: a link that another user
// may have planted in a shared sticky directory (EACCES), a link that points
// nowhere (EEXIST), and a save that finds every temporary name taken
// (EEXIST), which never falls back to writing the target in place.
class SavedFile {
 public:
  explicit SavedFile(std::string target);
  // Drops whatever was not committed.
  ~SavedFile();
  SavedFile(const SavedFile&) = delete;
  SavedFile& operator=(const SavedFile&) = delete;

  // Opens the file for writing. False when the target cannot be written, with
  // the error number that opening it directly would have given in Error().
  // An existing file that the user may not write stays refused.
  bool Open();
  std::FILE* Stream() const { return file_.get(); }
  int Error() const { return error_; }

  // Flushes, syncs and closes the file and puts it in the target's place.
  // True only when all of it reached the disk; otherwise Error() tells why
  // and the target is as it was (a directly written target holds what got
  // through).
  bool Commit();
  // A save stopped by the user: what was written becomes the target when
  // there was no file of that name, else it is dropped and the existing file
  // stays as it was.
  void KeepPartial();
  // Drops what was written; the target stays as it was.
  void Discard();

 private:
  bool OpenDirect();
  bool CreateTemporary(const std::string& beside);
  void RemoveTemporary();

  std::string target_;
  std::string replaced_;   // the file that the temporary one replaces (links resolved)
  std::string temporary_;  // empty when the target is written directly
  FileHandle file_;
  bool existed_ = false;
  unsigned existingMode_ = 0;
  int error_ = 0;
};

}  // namespace zevode
