#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowUi.h"

namespace zevode {

// A window that records every call, in order, as one line of text, keeps the
// state of the controls, and answers boxes and dialogs from a script.
class ScriptedUi : public WindowUi {
 public:
  // Every call, e.g. "MessageBox[OK] text", "EnableControl 1002 0".
  std::vector<std::string> calls;

  // Answers to MessageBox in order; when empty, the first button (OK or Retry).
  std::deque<Answer> answers;
  // Results of the open and save dialogs; when empty, Cancel.
  std::deque<FileDialogResult> fileDialogs;
  FileDialogRequest lastSaveRequest;  // the last save dialog's request
  // Each preferences dialog runs the next script; when empty it is cancelled.
  std::deque<std::function<bool(PrefsFields&, const PrefsValidator&)>> prefsDialogs;
  // Runs inside each PumpMessages, as if an event had been dispatched there.
  std::function<void()> onPump;
  // Runs inside each MessageBox before it is answered.
  std::function<void(const std::string&)> onMessageBox;

  // State of the window as the calls left it.
  struct ListItem {
    std::string Text;
    int Value;
  };
  std::map<ControlId, bool> enabled;
  std::map<ControlId, bool> hidden;
  std::map<ControlId, int> checks;
  std::map<ControlId, std::string> texts;
  std::map<ControlId, std::vector<ListItem>> lists;
  std::map<ControlId, int> selection;
  std::string title;
  int progressMaximum = 0;
  int progressPosition = 0;
  WindowRect rect{0, 0, 400, 300};
  bool companionExists = false;

  // The texts of the message boxes and plain notices, in order.
  std::vector<std::string> Notices() const;
  // The calls that begin with prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  std::vector<std::string> ListTexts(ControlId id) const;

  Answer MessageBox(const std::string& text, Buttons buttons) override;
  void PlainNotice(const std::string& text) override;
  void Beep() override;
  void SetStatusText(const std::string& text) override;
  void RepaintNow() override;
  void SetProgressRange(int maximum) override;
  void SetProgressPosition(int position) override;
  void PumpMessages() override;
  // Recorded as the enabling of "Abbrechen" that it is.
  void AllowCancel(bool allowed) override;
  void EnableControl(ControlId id, bool isEnabled) override;
  void HideControl(ControlId id) override;
  void SetCheck(ControlId id, int state) override;
  void SetControlText(ControlId id, const std::string& text) override;
  void ClearList(ControlId id) override;
  void AddListItem(ControlId id, const std::string& text, int value) override;
  void SelectListItem(ControlId id, int position) override;
  int ListItemValue(ControlId id, int position) override;
  void SetTitle(const std::string& text) override;
  WindowRect OuterRect() override;
  void PlaceWindow(int x, int y, int width, int height) override;
  void CloseWindow() override;
  FileDialogResult OpenFileDialog(const FileDialogRequest& request) override;
  FileDialogResult SaveFileDialog(const FileDialogRequest& request) override;
  bool RunPrefsDialog(PrefsFields& fields, const PrefsValidator& validate) override;
  void CreateCompanionWindow(int x, int y) override;
  void DestroyCompanionWindow() override;

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

std::string ButtonsName(Buttons buttons);

}  // namespace zevode
