#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/Priority.h"
#include "platform/ProcessEnvironment.h"
#include "platform/WindowMarker.h"
#include "session/DeviceRecord.h"
#include "session/Feedback.h"
#include "session/FileState.h"
#include "session/ProgrammerLink.h"
#include "session/Settings.h"

namespace zevode {

// Progress-bar bookkeeping of the main window.
struct ProgressState {
  uint32_t ProgressStepSize = 1;  // units of work per bar step, at least 1
  uint32_t ProgressCount = 0;     // units counted since the last bar step
  int ProgressPosition = 0;       // bar steps since the range was set
};

// The one owner of the process-wide records. The controller creates it and
// passes it down by reference; tests create as many as they like.
struct Session {
  explicit Session(Feedback& feedbackTo, Environment where = {})
      : feedback(feedbackTo), environment(std::move(where)) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Feedback& feedback;
  Environment environment;
  Settings settings;
  DeviceRecord device;
  ProgrammerLink link;
  FileState files;
  ProgressState progress;
  SavedPriority priority;

  int CancelRequested = 0;
  bool DemoMode = false;   // set at most once during start-up
  int OsKind = 0;          // 0 on Linux; 1..3 the Windows 95 family, 4..8 the NT family
  // The CompanionWindow exists. The process knows it is busy from this
  // alone; the marker tells other processes, when it can be held.
  bool CompanionWindowOpen = false;
  WindowMarker companionMarker;  // held while the CompanionWindow exists
  WindowMarker boxMarker;        // held while a command drives the box
};

}  // namespace zevode
