#include "base/Format.h"

#include <cstdarg>
#include <cstdio>

namespace zevode {

std::string Formatted(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(copy);
    return {};
  }
  if (static_cast<size_t>(length) < sizeof small) {
    va_end(copy);
    return std::string(small, static_cast<size_t>(length));
  }
  std::string text(static_cast<size_t>(length) + 1, '\0');
  (void)std::vsnprintf(text.data(), text.size(), format, copy);  // measured above
  va_end(copy);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace zevode
