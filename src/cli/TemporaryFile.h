#pragma once

#include <cstdio>
#include <string>

#include "base/FileHandle.h"

namespace zevode {

// A private regular file in the system's temporary directory ($TMPDIR, else
// /tmp), removed when the object goes. It stands in for a pipe wherever the
// file layer needs a named file it may open more than once: the standard
// input copied in whole, or a chip read that reaches the standard output
// only once it is complete.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates the empty file (mode 0600), open for writing. False with errno.
  bool Create();
  const std::string& Path() const { return path_; }
  std::FILE* Stream() const { return file_.get(); }
  // Closes the stream; true when everything written reached the file.
  bool Close() { return CloseChecked(file_); }

 private:
  std::string path_;
  FileHandle file_;
};

// Copies everything from from to to, in blocks. 0, or the errno of the read
// or write that failed (EINTR: a signal interrupted the wait for input).
int CopyStream(std::FILE* from, std::FILE* to);

}  // namespace zevode
