#pragma once

#include <cstdint>
#include <string>

#include "app/Ui.h"
#include "devices/DeviceRecord.h"
#include "files/FileState.h"
#include "link/ProgrammerLink.h"
#include "platform/WindowMarker.h"
#include "settings/Settings.h"

// Progress-bar bookkeeping of the main window.
struct ProgressState {
  uint32_t ProgressStepSize = 1;  // units of work per bar step, at least 1
  uint32_t ProgressCount = 0;     // units counted since the last bar step
  int ProgressPosition = 0;       // bar steps since the range was set
};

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

// The one owner of the process-wide records. The controller creates it and
// passes it down by reference; tests create as many as they like.
struct Session {
  explicit Session(Ui& window, Environment where = {}) : ui(window), environment(std::move(where)) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Ui& ui;
  Environment environment;
  Settings settings;
  DeviceRecord device;
  ProgrammerLink link;
  FileState files;
  ProgressState progress;

  int CancelRequested = 0;
  bool DemoMode = false;   // set at most once during start-up
  int OsKind = 0;          // 0 on Linux; 4..8 were the NT family
  WindowMarker companionMarker;  // held while the CompanionWindow exists
};
