#pragma once

#include <cstdio>
#include <string>

#include "app/Ui.h"

// A window that shows nothing; notices go to stderr so that a failing run
// is seen.
class QuietUi : public Ui {
 public:
  Answer MessageBox(const std::string& text, Buttons) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return Answer::kOk;
  }
  void PlainNotice(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  void Beep() override {}
  void SetStatusText(const std::string&) override {}
  void RepaintNow() override {}
  void SetProgressRange(int) override {}
  void SetProgressPosition(int) override {}
  void PumpMessages() override {}
  void EnableControl(ControlId, bool) override {}
  void HideControl(ControlId) override {}
  void SetCheck(ControlId, int) override {}
  void SetControlText(ControlId, const std::string&) override {}
  void ClearList(ControlId) override {}
  void AddListItem(ControlId, const std::string&, int) override {}
  void SelectListItem(ControlId, int) override {}
  int ListItemValue(ControlId, int) override { return 0; }
  void SetTitle(const std::string&) override {}
  WindowRect OuterRect() override { return {}; }
  void PlaceWindow(int, int, int, int) override {}
  void CloseWindow() override {}
  FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
  bool RunPrefsDialog(PrefsFields&, const PrefsValidator&) override { return false; }
  void CreateCompanionWindow(int, int) override {}
  void DestroyCompanionWindow() override {}
};
