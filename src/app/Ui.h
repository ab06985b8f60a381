#pragma once

#include <functional>
#include <string>

#include "app/ControlId.h"

// Every window-system service that the controller and the operations use,
// and nothing else. QtUi implements it with widgets; tests use ScriptedUi.
// The decisions built on top of these services live in the core.

enum class Buttons { kOk, kRetryCancel, kOkCancel };
enum class Answer { kOk, kRetry, kCancel };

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
};

struct FileDialogResult {
  bool Accepted = false;
  std::string Path;      // full path of the chosen file
  std::string FileName;  // name and extension
  int FilterIndex = 1;   // filter selected when the dialog closed
};

// The text of the preferences dialog's controls, in the order of its data
// exchange. The core converts and validates them.
struct PrefsFields {
  std::string PortText;
  std::string TimeOutText;
  std::string CorrectionText;
  std::string LineLengthText;
  int Beep = 0;
};

enum class PrefsField { kNone = -1, kPort = 0, kTimeOut, kCorrection, kLineLength, kBeep };

// The verdict on the fields when "OK" is pressed: kNone accepts them;
// otherwise Message is shown and the focus goes back to Field.
struct PrefsRefusal {
  PrefsField Field = PrefsField::kNone;
  std::string Message;
};

using PrefsValidator = std::function<PrefsRefusal(const PrefsFields&)>;

class Ui {
 public:
  virtual ~Ui() = default;

  // Modal notices. MessageBox carries the information icon; PlainNotice is an
  // OK box with the warning icon. Neither beeps on its own.
  virtual Answer MessageBox(const std::string& text, Buttons buttons) = 0;
  virtual void PlainNotice(const std::string& text) = 0;
  virtual void Beep() = 0;

  // Status line, immediate repaint, progress bar (range 0 .. maximum).
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void RepaintNow() = 0;
  virtual void SetProgressRange(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;

  // Dispatches every pending window event and returns; never waits.
  virtual void PumpMessages() = 0;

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
};
