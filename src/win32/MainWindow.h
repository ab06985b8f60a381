#pragma once

#include <windows.h>

#include <map>

#include "app/ControlId.h"
#include "win32/WindowBasics.h"

namespace zevode {

class MainDialog;

// The main window's controls, placed in dialog units of the dialog font. It
// makes no decisions: every event goes to the controller.
class MainWindow : public WindowHandler {
 public:
  MainWindow();
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  void Attach(MainDialog* controller) { controller_ = controller; }
  HWND Handle() const { return window_; }
  HWND Control(ControlId id) const;
  HFONT Font() const { return font_.Handle(); }

  // One message of the window's loop (or of the pump while an operation
  // runs): the hex view's shortcut, the dialog keys, then the window.
  void Dispatch(MSG& message);
  // The window's loop, until the window has gone or Escape ended the run.
  void Run();

  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateControls();
  void OnCommand(int id, int code, HWND control);
  void ShowContextMenu(int x, int y);
  void OnDrop(HDROP drop);

  MainDialog* controller_ = nullptr;
  DialogFont font_;
  HWND window_ = nullptr;
  HBITMAP picture_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  std::map<ControlId, HWND> controls_;
};

}  // namespace zevode
