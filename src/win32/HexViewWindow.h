#pragma once

#include <windows.h>

#include "app/HexView.h"
#include "win32/WindowBasics.h"

namespace zevode {

// "Bausteininhalt": the heading and the lines of a HexView in a read-only,
// fixed-pitch text field; Escape or the close box ends it.
class HexViewWindow : public WindowHandler {
 public:
  explicit HexViewWindow(const HexView& view) : view_(view) {}
  ~HexViewWindow();
  HexViewWindow(const HexViewWindow&) = delete;
  HexViewWindow& operator=(const HexViewWindow&) = delete;

  void Run(HWND owner);
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  const HexView& view_;
  HWND window_ = nullptr;
  HWND text_ = nullptr;
  HFONT fixed_ = nullptr;
  bool done_ = false;
};

// The text that the view's field shows: the heading, a blank line, then one
// line per 16 bytes, each ended by CR LF as the edit control wants it.
std::string HexViewText(const HexView& view);

}  // namespace zevode
