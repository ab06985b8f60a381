#include <filesystem>

#include "platform/ProcessEnvironment.h"
#include "support/TempDir.h"

namespace zevode {

Environment TempDir::MakeEnvironment() const {
  Environment environment;
  environment.StartDirectory = path_;
  environment.HomeDirectory = path_ + "home/";
  environment.MarkerDirectory = path_ + "markers/";
  // Tests that run side by side each drive a box of their own.
  environment.BoxMarkerScope = path_;
  environment.ProcDirectory = path_ + "proc/";
  environment.DevDirectory = path_ + "dev/";
  environment.RawPortsAllowed = false;
  for (const std::string& directory : {environment.HomeDirectory, environment.MarkerDirectory}) {
    std::error_code ignored;
    std::filesystem::create_directory(directory, ignored);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ignored);
  }
  return environment;
}

}  // namespace zevode
