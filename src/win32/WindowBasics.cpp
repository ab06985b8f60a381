#include "win32/WindowBasics.h"

#include "base/DisplayText.h"

namespace zevode {

namespace {

constexpr const wchar_t* kWindowClass = L"ZEVodeWindow";
constexpr int kIconResource = 129;

LRESULT CALLBACK HandledProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* handler = reinterpret_cast<WindowHandler*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (handler == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return handler->Handle(window, message, wParam, lParam);
}

void RegisterOnce() {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (::GetClassInfoExW(instance, kWindowClass, &existing) != 0) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = HandledProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, 0, 0,
                                                      LR_DEFAULTSIZE | LR_SHARED));
  windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);
}

}  // namespace

HWND CreateHandledWindow(WindowHandler& handler, DWORD exStyle, DWORD style, const std::string& title, int x, int y,
                         int clientWidth, int clientHeight, HWND owner) {
  RegisterOnce();
  RECT outer{0, 0, clientWidth, clientHeight};
  ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  return ::CreateWindowExW(exStyle, kWindowClass, WideText(title).c_str(), style, x, y, outer.right - outer.left,
                           outer.bottom - outer.top, owner, nullptr, ::GetModuleHandleW(nullptr), &handler);
}

DialogFont::DialogFont() {
  const HDC screen = ::GetDC(nullptr);
  const int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  font_ = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

DialogFont::~DialogFont() {
  if (font_ != nullptr) ::DeleteObject(font_);
}

DialogUnits::DialogUnits(HFONT font) {
  const HDC screen = ::GetDC(nullptr);
  const HGDIOBJ previous = ::SelectObject(screen, font);
  TEXTMETRICW metrics{};
  SIZE alphabet{};
  constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (::GetTextMetricsW(screen, &metrics) != 0 && ::GetTextExtentPoint32W(screen, kAlphabet, 52, &alphabet) != 0) {
    baseX_ = (alphabet.cx / 26 + 1) / 2;  // average width, rounded
    baseY_ = metrics.tmHeight;
  }
  ::SelectObject(screen, previous);
  ::ReleaseDC(nullptr, screen);
}

HWND MakeControl(HWND parent, const wchar_t* windowClass, const std::string& text, DWORD style, DWORD exStyle, int id,
                 const DialogUnits& units, int x, int y, int width, int height, HFONT font) {
  const HWND control = ::CreateWindowExW(
      exStyle, windowClass, WideText(text).c_str(), WS_CHILD | WS_VISIBLE | style, units.X(x), units.Y(y),
      units.X(width), units.Y(height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      ::GetModuleHandleW(nullptr), nullptr);
  if (control != nullptr) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void RunModal(HWND owner, HWND window, const bool& done) {
  const bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner) != 0;
  if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
  ::ShowWindow(window, SW_SHOW);
  MSG message{};
  while (!done) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) break;
    if (::IsDialogMessageW(window, &message) != 0) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // The owner is enabled before the modal window goes, so that it, not some
  // other program, becomes the active window.
  if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
  if (owner != nullptr) ::SetActiveWindow(owner);
  ::ShowWindow(window, SW_HIDE);
}

LRESULT FaceColour(WPARAM deviceContext) {
  const auto context = reinterpret_cast<HDC>(deviceContext);
  ::SetBkColor(context, ::GetSysColor(COLOR_BTNFACE));
  ::SetTextColor(context, ::GetSysColor(COLOR_BTNTEXT));
  return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

std::string ProgramName() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  const size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos && dot > 0) name.erase(dot);
  return name.empty() ? std::string("ZEVode") : Utf8Text(name);
}

}  // namespace zevode
