#pragma once

#include <string>

namespace zevode {

// The program's file version as "a, b, c, d", compiled in from the project
// version; the title rule expects that form.
std::string FileVersionString();

// "V" and the major, "." and the first digits of minor and build, taken by
// character position: "1, 4, 6, 0" gives "V1.46", "10, 2, 3, 0" gives "V10.23".
std::string ShortVersion(const std::string& fileVersion);

// "ZEVode", a blank and the short version.
std::string WindowTitle(const std::string& fileVersion);

inline constexpr const char* kProgramName = "ZEVode";

}  // namespace zevode
