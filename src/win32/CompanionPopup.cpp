#include "win32/CompanionPopup.h"

#include "platform/WindowMarker.h"

namespace zevode {

namespace {
constexpr int kSizeUnits = 50;
constexpr int kPictureResource = 138;
}  // namespace

CompanionPopup::CompanionPopup(int x, int y, HWND owner) {
  const DialogUnits units(font_.Handle());
  window_ = CreateHandledWindow(*this, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, WS_POPUP | WS_DLGFRAME,
                                kBusyTitle, x, y, units.X(kSizeUnits), units.Y(kSizeUnits), owner);
  if (window_ == nullptr) return;
  picture_ = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kPictureResource),
                                               IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  RECT inside{};
  ::GetClientRect(window_, &inside);
  const HWND picture = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, 0, 0,
                                         inside.right, inside.bottom, window_, nullptr, ::GetModuleHandleW(nullptr),
                                         nullptr);
  ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
  ::ShowWindow(window_, SW_SHOWNOACTIVATE);
  ::UpdateWindow(window_);
}

CompanionPopup::~CompanionPopup() {
  if (window_ != nullptr) ::DestroyWindow(window_);
  if (picture_ != nullptr) ::DeleteObject(picture_);
}

LRESULT CompanionPopup::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (message == WM_CTLCOLORSTATIC) return FaceColour(wParam);
  if (message == WM_DESTROY) window_ = nullptr;
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace zevode
