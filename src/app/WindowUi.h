#pragma once

#include <string>

#include "app/ControlId.h"
#include "app/HexView.h"
#include "session/Feedback.h"
#include "settings/PreferenceFields.h"

namespace zevode {

struct WindowRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// A common open or save file dialog. Filter is the system's filter string
// ("text|pattern|text|pattern||"); FilterIndex is one-based.
struct FileDialogRequest {
  std::string Filter;
  int FilterIndex = 1;
  std::string InitialDirectory;
  std::string FileName;          // preset file name, may be empty
  std::string DefaultExtension;  // without the dot, may be empty
  // A save dialog asks itself before an existing file is chosen; false
  // when the caller asks about the name it will really write.
  bool ConfirmOverwrite = true;
};

struct FileDialogResult {
  bool Accepted = false;
  std::string Path;      // full path of the chosen file
  std::string FileName;  // name and extension
  int FilterIndex = 1;   // filter selected when the dialog closed
};

// Every window-system service that the controller uses beyond Feedback, and
// nothing else. QtUi implements it with widgets; tests use ScriptedUi. The
// decisions built on top of these services live in the core.
class WindowUi : public Feedback {
 public:
  // Controls by id.
  virtual void EnableControl(ControlId id, bool enabled) = 0;
  virtual void HideControl(ControlId id) = 0;
  virtual void SetCheck(ControlId id, int state) = 0;
  virtual void SetControlText(ControlId id, const std::string& text) = 0;

  // Combo boxes: each item carries an integer value.
  virtual void ClearList(ControlId id) = 0;
  virtual void AddListItem(ControlId id, const std::string& text, int value) = 0;
  // A position outside the list leaves it without a selection.
  virtual void SelectListItem(ControlId id, int position) = 0;
  // The value of the item at position; 0 when there is no such item.
  virtual int ListItemValue(ControlId id, int position) = 0;

  // The main window.
  virtual void SetTitle(const std::string& title) = 0;
  bool OffersGoingOnToTheEnd() const override { return true; }
  virtual WindowRect OuterRect() = 0;
  virtual void PlaceWindow(int x, int y, int width, int height) = 0;
  virtual void CloseWindow() = 0;

  // Dialogs.
  virtual FileDialogResult OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual FileDialogResult SaveFileDialog(const FileDialogRequest& request) = 0;
  // Shows "Einstellungen" with fields; on "OK" asks validate and stays open
  // while it refuses. Returns true (fields updated) on an accepted "OK".
  virtual bool RunPrefsDialog(PrefsFields& fields, const PrefsValidator& validate) = 0;

  // The companion window: a small picture window placed at (x, y).
  virtual void CreateCompanionWindow(int x, int y) = 0;
  virtual void DestroyCompanionWindow() = 0;

  // The hex view of the chip's contents (and the data file beside them),
  // shown while the window waits for input.
  virtual void ShowHexView(const HexView& view) = 0;
};

}  // namespace zevode
