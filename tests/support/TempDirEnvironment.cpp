#include <sys/stat.h>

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
  ::mkdir(environment.HomeDirectory.c_str(), 0700);
  ::mkdir(environment.MarkerDirectory.c_str(), 0700);
  return environment;
}

}  // namespace zevode
