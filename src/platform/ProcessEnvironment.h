#pragma once

#include "app/Session.h"

// The surroundings of this process: the working directory at start-up, the
// user's home directory, the window-marker directory and /proc.
Environment EnvironmentOfThisProcess();
