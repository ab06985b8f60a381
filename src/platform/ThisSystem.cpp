#include <sys/utsname.h>

#include "platform/PortDriver.h"

namespace zevode {

// Linux reaches the port through ppdev or ioperm: no driver to install.
SystemDetection DetectThisSystem(int /*debugNt*/, bool /*portNeeded*/) {
  SystemDetection detection;
  detection.ShowNameText = true;
  struct utsname name {};
  if (::uname(&name) == 0) detection.NameText = std::string(name.sysname) + " " + name.release;
  return detection;
}

}  // namespace zevode
