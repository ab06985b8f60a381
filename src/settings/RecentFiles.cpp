#include "settings/RecentFiles.h"

#include <algorithm>

namespace zevode {

void RememberRecentFile(std::vector<std::string>& files, const std::string& path) {
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return;
  ForgetRecentFile(files, path);
  files.insert(files.begin(), path);
  if (files.size() > static_cast<size_t>(kRecentFileCount)) files.resize(kRecentFileCount);
}

void ForgetRecentFile(std::vector<std::string>& files, const std::string& path) {
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
}

}  // namespace zevode
