#include "files/LineSink.h"

#include <cerrno>

namespace zevode {

bool FileLineSink::Write(const char* text, size_t length) {
  errno = 0;
  if (std::fwrite(text, 1, length, file_) == length) return true;
  lastError_ = errno;
  return false;
}

bool MemoryLineSink::Write(const char* text, size_t length) {
  if (length > limit_ - text_.size()) {
    lastError_ = ENOSPC;
    return false;
  }
  text_.append(text, length);
  return true;
}

}  // namespace zevode
