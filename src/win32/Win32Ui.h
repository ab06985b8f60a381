#pragma once

#include <memory>

#include "app/WindowUi.h"
#include "win32/MainWindow.h"

namespace zevode {

class CompanionPopup;

// The window services of the core, built on the Win32 API. Every text
// shown is German, the buttons of the boxes as far as the system lets us.
class Win32Ui : public WindowUi {
 public:
  Win32Ui();
  ~Win32Ui() override;

  MainWindow& Window() { return window_; }

  Answer MessageBox(const std::string& text, Buttons buttons) override;
  void PlainNotice(const std::string& text) override;
  void Beep() override;
  void SetStatusText(const std::string& text) override;
  void RepaintNow() override;
  void SetProgressRange(int maximum) override;
  void SetProgressPosition(int position) override;
  void PumpMessages() override;
  void AllowCancel(bool allowed) override;
  void EnableControl(ControlId id, bool enabled) override;
  void HideControl(ControlId id) override;
  void SetCheck(ControlId id, int state) override;
  void SetControlText(ControlId id, const std::string& text) override;
  void ClearList(ControlId id) override;
  void AddListItem(ControlId id, const std::string& text, int value) override;
  void SelectListItem(ControlId id, int position) override;
  int ListItemValue(ControlId id, int position) override;
  void SetTitle(const std::string& title) override;
  WindowRect OuterRect() override;
  void PlaceWindow(int x, int y, int width, int height) override;
  void CloseWindow() override;
  FileDialogResult OpenFileDialog(const FileDialogRequest& request) override;
  FileDialogResult SaveFileDialog(const FileDialogRequest& request) override;
  bool RunPrefsDialog(PrefsFields& fields, const PrefsValidator& validate) override;
  void CreateCompanionWindow(int x, int y) override;
  void DestroyCompanionWindow() override;
  void ShowHexView(const HexView& view) override;

 private:
  MainWindow window_;
  std::unique_ptr<CompanionPopup> companion_;
};

}  // namespace zevode
