#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowUi.h"
#include "support/ScriptedFeedback.h"

namespace zevode {

// A window that records every call, in order, as one line of text (e.g.
// "EnableControl 1002 0"), keeps the state of the controls, and answers
// boxes and dialogs from a script.
class ScriptedUi : public RecordedFeedback<WindowUi> {
 public:
  // Results of the open and save dialogs; when empty, Cancel.
  std::deque<FileDialogResult> fileDialogs;
  FileDialogRequest lastSaveRequest;  // the last save dialog's request
  // Each preferences dialog runs the next script; when empty it is cancelled.
  std::deque<std::function<bool(PrefsFields&, const PrefsValidator&)>> prefsDialogs;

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
  WindowRect rect{0, 0, 400, 300};
  bool companionExists = false;

  std::vector<std::string> ListTexts(ControlId id) const;

  // Also the status line's text.
  void SetStatusText(const std::string& text) override;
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
  // Recorded as "ShowHexView <lines> <differences>"; the view is kept.
  void ShowHexView(const HexView& view) override;
  std::optional<HexView> hexView;
};

}  // namespace zevode
