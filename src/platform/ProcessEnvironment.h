#pragma once

#include <string>

namespace zevode {

// Where the process finds its surroundings; tests point these at fixtures.
struct Environment {
  std::string StartDirectory;   // working directory at start-up, ends in '/'
  std::string HomeDirectory;    // default DataPath, ends in '/'
  std::string MarkerDirectory;  // where window markers live
  std::string ProcDirectory = "/proc/";  // the kernel's view of the parallel ports
  std::string DevDirectory = "/dev/";    // where the parallel-port device nodes are
  bool RawPortsAllowed = true;           // direct port I/O may be tried (never in tests)
  bool SimulatorForced = false;          // the simulated box, whatever the settings say
};

// The surroundings of this process: the working directory at start-up, the
// user's home directory, the window-marker directory and /proc.
Environment EnvironmentOfThisProcess();

}  // namespace zevode
