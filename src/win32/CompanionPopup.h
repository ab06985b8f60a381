#pragma once

#include <windows.h>

#include "win32/WindowBasics.h"

namespace zevode {

// The small picture window that stands beside the main window while an
// operation runs; its title is the busy marker's. It never takes the focus.
class CompanionPopup : public WindowHandler {
 public:
  CompanionPopup(int x, int y, HWND owner);
  ~CompanionPopup();
  CompanionPopup(const CompanionPopup&) = delete;
  CompanionPopup& operator=(const CompanionPopup&) = delete;

  HWND Handle() const { return window_; }
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DialogFont font_;
  HWND window_ = nullptr;
  HBITMAP picture_ = nullptr;
};

}  // namespace zevode
