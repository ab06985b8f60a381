#pragma once

#include <cstdio>
#include <memory>
#include <string>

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

// The next byte of a stream that one thread alone reads, without taking the
// stream's lock for every byte.
inline int GetByteUnlocked(std::FILE* file) {
#ifdef _WIN32
  return _getc_nolock(file);
#else
  return getc_unlocked(file);
#endif
}

// Opens path with fopen's mode ("r", "rb", "w+b", ...), but only when it is
// a regular file (or, for a writing mode, does not exist yet). A FIFO, a
// device or a directory is refused before a byte is read or written, and
// without waiting for a FIFO's other end: errno is EISDIR for a directory,
// EPERM for anything else that is not a regular file. On failure the handle
// is empty and errno tells why.
FileHandle OpenRegularFile(const std::string& path, const char* mode);

}  // namespace zevode
