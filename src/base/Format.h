#pragma once

#include <string>

namespace zevode {

// printf-style formatting into a std::string, so that the system's message
// formats ("%lu", "0x%02X", ...) stay visible at each call site.
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zevode
