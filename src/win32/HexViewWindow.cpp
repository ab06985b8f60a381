#include "win32/HexViewWindow.h"

#include <algorithm>

#include "base/DisplayText.h"

namespace zevode {

namespace {
constexpr int kTextId = 100;
}

std::string HexViewText(const HexView& view) {
  std::string text = view.Heading() + "\r\n\r\n";
  for (uint32_t line = 0; line < view.LineCount(); ++line) {
    text += view.Line(line);
    text += "\r\n";
  }
  return text;
}

HexViewWindow::~HexViewWindow() {
  if (window_ != nullptr) ::DestroyWindow(window_);
  if (fixed_ != nullptr) ::DeleteObject(fixed_);
}

void HexViewWindow::Run(HWND owner) {
  const HDC screen = ::GetDC(nullptr);
  const int height = -::MulDiv(9, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  fixed_ = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
  const HGDIOBJ previous = ::SelectObject(screen, fixed_);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(screen, &metrics);
  ::SelectObject(screen, previous);
  ::ReleaseDC(nullptr, screen);

  const std::string first = view_.LineCount() > 0 ? view_.Line(0) : std::string();
  const int columns = std::max<int>(static_cast<int>(first.size()), static_cast<int>(view_.Heading().size())) + 4;
  const int width = std::max<int>(columns * metrics.tmAveCharWidth + ::GetSystemMetrics(SM_CXVSCROLL) + 16, 600);
  window_ = CreateHandledWindow(*this, 0, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, "Bausteininhalt",
                                CW_USEDEFAULT, CW_USEDEFAULT, width, 520, owner);
  if (window_ == nullptr) return;
  RECT inside{};
  ::GetClientRect(window_, &inside);
  text_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                                ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                            0, 0, inside.right, inside.bottom, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), ::GetModuleHandleW(nullptr),
                            nullptr);
  ::SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(fixed_), FALSE);
  ::SendMessageW(text_, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
  ::SetWindowTextW(text_, WideText(HexViewText(view_)).c_str());
  ::SetFocus(text_);
  RunModal(owner, window_, done_);
  ::DestroyWindow(window_);
  window_ = nullptr;
}

LRESULT HexViewWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) done_ = true;
      return 0;
    case WM_CLOSE:
      done_ = true;
      return 0;
    case WM_SIZE:
      if (text_ != nullptr) ::MoveWindow(text_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace zevode
