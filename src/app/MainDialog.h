#pragma once

#include <string>
#include <vector>

#include "app/ControlId.h"
#include "app/RecentDataFiles.h"
#include "platform/WindowMarker.h"

namespace zevode {

struct WindowSession;

// The controller of the main window: the start-up sequence, the dispatch of
// every button, list and window event, the window placement and the close
// sequence. The window layer only forwards events here.
// What the title shows after its own text while the program runs in Demo mode.
inline constexpr const char* kDemoTitleTail = " – Demo-Modus, kein Brenner";

class MainDialog {
 public:
  explicit MainDialog(WindowSession& session);

  void OnInitDialog();

  // A click on a push button.
  void OnButton(ControlId id);
  // A click on one of the six option check boxes; state 1 = ticked.
  void OnCheckBox(ControlId id, int state);
  void OnManufacturerSelected(int position);
  void OnDeviceSelected(int position);
  // The hex view, from its keyboard shortcut or the window's context menu.
  void OnShowHexView();
  // A file dropped onto the window; ignored while an operation runs.
  void OnFileDropped(const std::string& path);
  // The recent data files for the context menu of the file field and of
  // "Neue Datei"; one chosen from it, ignored while an operation runs.
  std::vector<RecentDataFile> RecentFiles();
  void OnRecentFileChosen(const std::string& path);

  // (x, y) is the new top-left corner of the client area on the screen.
  void OnMove(int x, int y);
  enum class SizeKind { kRestored, kMinimised, kMaximised };
  void OnSize(SizeKind kind);

  // The close request: false when it is ignored (an operation runs).
  // remindOfSocket = false for a close that no one watches (a signal from
  // the terminal or the session): the same sequence without the socket box.
  bool OnClose(bool remindOfSocket = true);

  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }

 private:
  void SetTitle(const std::string& title);
  void SetCheckBoxesFromFlags();

  WindowSession& session_;
  WindowMarker titleMarker_;  // a window with this title exists
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  int previousX_ = 0;
  int previousY_ = 0;
};

// The single-instance rule: false when a window titled "KorvexDevil" (an
// operation runs) or exactly "ZEVode" exists.
bool StartAllowed(const std::string& markerDirectory);

inline constexpr const char* kSocketNotice = "Baustein jetzt unbedingt\naus dem Sockel nehmen !!!";
inline constexpr const char* kIdleStatus = "Warte auf Eingaben";

}  // namespace zevode
