#pragma once

#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>

namespace zevode {

// Where the HEX formatters put their lines: a file, or memory.
class LineSink {
 public:
  virtual ~LineSink() = default;
  // Writes one whole line with one call; false when it was not written.
  virtual bool Write(const char* text, size_t length) = 0;
  // The error number of the last failed write, kept for the file-error
  // notice that follows the formatter's own.
  int LastError() const { return lastError_; }

 protected:
  int lastError_ = 0;
};

// Writes through a stdio stream that the caller owns.
class FileLineSink : public LineSink {
 public:
  explicit FileLineSink(std::FILE* file) : file_(file) {}
  bool Write(const char* text, size_t length) override;

 private:
  std::FILE* file_;
};

// Collects the lines in memory; refuses a line that would take it past
// limit bytes, as a full disk would.
class MemoryLineSink : public LineSink {
 public:
  explicit MemoryLineSink(size_t limit = std::numeric_limits<size_t>::max()) : limit_(limit) {}
  bool Write(const char* text, size_t length) override;
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  size_t limit_;
};

}  // namespace zevode
