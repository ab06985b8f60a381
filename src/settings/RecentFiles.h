#pragma once

#include <string>
#include <vector>

namespace zevode {

// The data files chosen last, kept in KORVEX.INI beside the specified keys.
inline constexpr const char* kRecentSection = "Zuletzt";
inline constexpr int kRecentFileCount = 4;

// path moves to the front of files (most recent first), once, and the list
// keeps kRecentFileCount entries. An empty path or one with a line end is
// not taken: the settings file could not hold it.
void RememberRecentFile(std::vector<std::string>& files, const std::string& path);
// Takes path out of files; nothing happens when it is not there.
void ForgetRecentFile(std::vector<std::string>& files, const std::string& path);

}  // namespace zevode
