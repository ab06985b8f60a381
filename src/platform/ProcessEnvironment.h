#pragma once

#include <string>

#include "platform/StartOptions.h"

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

struct WorkDirectoryResult {
  bool Entered = false;  // false: the program cannot work as asked and ends
  std::string Notice;    // for the terminal; empty when there is nothing to say
};

// Makes the directory that the options name the working directory: --dir
// DIR, or the per-user directory, created and seeded with the shipped device
// library on the way. Without either option nothing changes.
WorkDirectoryResult EnterWorkDirectory(const StartOptions& options);

}  // namespace zevode
