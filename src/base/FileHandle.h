#pragma once

#include <cstdio>
#include <memory>

namespace zevode {

// A C stream that is closed when its handle goes. A stream that was written
// must be closed with CloseChecked: its buffer can hide a failed write (a
// full disk, a lost network share) until the close, and the destructor has
// no way to say so.
struct FileCloser {
  // Only streams that were read, or whose write already failed, end here.
  void operator()(std::FILE* file) const { (void)std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Closes file; true when everything written reached the file (also when
// there was nothing open). The handle is empty afterwards.
bool CloseChecked(FileHandle& file);

}  // namespace zevode
