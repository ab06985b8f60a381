#pragma once

#include "app/Session.h"
#include "platform/StartOptions.h"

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
