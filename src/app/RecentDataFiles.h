#pragma once

#include <string>
#include <vector>

#include "base/StatusCode.h"

namespace zevode {

struct WindowSession;

// One data file of the recent list as a menu offers it.
struct RecentDataFile {
  std::string Path;         // full path, as kept
  std::string DisplayName;  // its name and extension, for the eye
};

// The data files chosen last that still exist, most recent first. A file
// that has gone since is taken out of the list for good.
std::vector<RecentDataFile> OfferedRecentFiles(WindowSession& session);

// A recent file becomes the data file as a drop makes it. A file that has
// gone since it was offered leaves the list and nothing else changes
// (kFileError).
StatusCode ChooseRecentFile(WindowSession& session, const std::string& path);

}  // namespace zevode
