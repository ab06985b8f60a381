#include "app/RecentDataFiles.h"

#include "app/CommandFrame.h"
#include "app/WindowSession.h"
#include "base/DisplayText.h"
#include "base/FileSystem.h"
#include "base/PathParts.h"
#include "settings/RecentFiles.h"

namespace zevode {

namespace {

// A directory or a device under an old name is no data file either.
bool StillThere(const std::string& path) { return StatusOfPath(path).Kind == PathKind::kRegular; }

}  // namespace

std::vector<RecentDataFile> OfferedRecentFiles(WindowSession& session) {
  std::vector<std::string>& files = session.settings.RecentFiles;
  std::erase_if(files, [](const std::string& path) { return !StillThere(path); });
  std::vector<RecentDataFile> offered;
  offered.reserve(files.size());
  for (const std::string& path : files) {
    offered.push_back(RecentDataFile{path, DisplayText(SplitPath(path).NameAndExtension())});
  }
  return offered;
}

StatusCode ChooseRecentFile(WindowSession& session, const std::string& path) {
  if (!StillThere(path)) {
    ForgetRecentFile(session.settings.RecentFiles, path);
    return kFileError;
  }
  return DropDataFile(session, path);
}

}  // namespace zevode
