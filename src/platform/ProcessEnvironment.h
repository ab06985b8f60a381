#pragma once

#include <string>

#include "platform/StartOptions.h"

namespace zevode {

// Where the process finds its surroundings; tests point these at fixtures.
struct Environment {
  std::string StartDirectory;   // working directory at start-up, ends in '/'
  std::string HomeDirectory;    // default DataPath, ends in '/'
  std::string MarkerDirectory;  // where window markers live
  std::string BoxMarkerScope;   // before every box marker's key: empty, the machine's boxes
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
  std::string Directory; // where to work; empty: where the process started
};

// The directory that the options name: --dir DIR, or the per-user directory
// (created and seeded with the shipped device library on the way). Without
// either option the start directory, unless it holds neither KORVEX.INI nor
// EEP_LIST.CSV: a program started from a shell in some directory then works
// in the per-user directory, as the desktop entry does. Nothing is entered.
WorkDirectoryResult FindWorkDirectory(const StartOptions& options, const std::string& startDirectory);

// FindWorkDirectory, and the directory found becomes the working directory.
WorkDirectoryResult EnterWorkDirectory(const StartOptions& options);

}  // namespace zevode
