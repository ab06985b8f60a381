#include "win32/Win32Ui.h"

#include <commctrl.h>

#include "base/DisplayText.h"
#include "win32/Boxes.h"
#include "win32/CompanionPopup.h"
#include "win32/FileDialogs.h"
#include "win32/HexViewWindow.h"
#include "win32/PreferencesWindow.h"

namespace zevode {

Win32Ui::Win32Ui() = default;

Win32Ui::~Win32Ui() = default;

Answer Win32Ui::MessageBox(const std::string& text, Buttons buttons) {
  return ShowBox(window_.Handle(), false, text, buttons);
}

void Win32Ui::PlainNotice(const std::string& text) { ShowBox(window_.Handle(), true, text, Buttons::kOk); }

void Win32Ui::Beep() { ::MessageBeep(MB_OK); }

void Win32Ui::SetStatusText(const std::string& text) { SetControlText(ControlId::kStatusLine, text); }

void Win32Ui::RepaintNow() {
  constexpr UINT kNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN;
  if (window_.Handle() != nullptr) ::RedrawWindow(window_.Handle(), nullptr, nullptr, kNow);
  // The companion window often lies under the header box that has just
  // closed; until it is painted it would show that box's remains.
  if (companion_ && companion_->Handle() != nullptr) ::RedrawWindow(companion_->Handle(), nullptr, nullptr, kNow);
}

void Win32Ui::SetProgressRange(int maximum) {
  // An empty run shows an empty bar, as the other front-end does.
  ::SendMessageW(window_.Control(ControlId::kProgressBar), PBM_SETRANGE32, 0, maximum > 0 ? maximum : 1);
}

void Win32Ui::SetProgressPosition(int position) {
  ::SendMessageW(window_.Control(ControlId::kProgressBar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void Win32Ui::PumpMessages() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    if (message.message == WM_QUIT) {
      // The window's own loop ends the run once the operation is over.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    window_.Dispatch(message);
  }
}

void Win32Ui::AllowCancel(bool allowed) { EnableControl(ControlId::kCancelButton, allowed); }

void Win32Ui::EnableControl(ControlId id, bool enabled) {
  if (const HWND control = window_.Control(id)) ::EnableWindow(control, enabled ? TRUE : FALSE);
}

void Win32Ui::HideControl(ControlId id) {
  if (const HWND control = window_.Control(id)) ::ShowWindow(control, SW_HIDE);
}

void Win32Ui::SetCheck(ControlId id, int state) {
  // BM_SETCHECK tells no one: the controller sets the box from its flag.
  if (const HWND control = window_.Control(id)) {
    ::SendMessageW(control, BM_SETCHECK, state != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void Win32Ui::SetControlText(ControlId id, const std::string& text) {
  if (const HWND control = window_.Control(id)) ::SetWindowTextW(control, WideText(text).c_str());
}

void Win32Ui::ClearList(ControlId id) {
  if (const HWND control = window_.Control(id)) ::SendMessageW(control, CB_RESETCONTENT, 0, 0);
}

void Win32Ui::AddListItem(ControlId id, const std::string& text, int value) {
  const HWND control = window_.Control(id);
  if (control == nullptr) return;
  const LRESULT position = ::SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideText(text).c_str()));
  if (position >= 0) ::SendMessageW(control, CB_SETITEMDATA, static_cast<WPARAM>(position), value);
}

void Win32Ui::SelectListItem(ControlId id, int position) {
  const HWND control = window_.Control(id);
  if (control == nullptr) return;
  const int count = static_cast<int>(::SendMessageW(control, CB_GETCOUNT, 0, 0));
  ::SendMessageW(control, CB_SETCURSEL, position >= 0 && position < count ? position : -1, 0);
}

int Win32Ui::ListItemValue(ControlId id, int position) {
  const HWND control = window_.Control(id);
  if (control == nullptr) return 0;
  const int count = static_cast<int>(::SendMessageW(control, CB_GETCOUNT, 0, 0));
  if (position < 0 || position >= count) return 0;
  return static_cast<int>(::SendMessageW(control, CB_GETITEMDATA, static_cast<WPARAM>(position), 0));
}

void Win32Ui::SetTitle(const std::string& title) { ::SetWindowTextW(window_.Handle(), WideText(title).c_str()); }

WindowRect Win32Ui::OuterRect() {
  RECT outer{};
  ::GetWindowRect(window_.Handle(), &outer);
  return {outer.left, outer.top, outer.right, outer.bottom};
}

void Win32Ui::PlaceWindow(int x, int y, int width, int height) {
  // The size is the window's own, measured at the start; only a missing one
  // leaves it as it is.
  const UINT keepSize = width > 0 && height > 0 ? 0 : SWP_NOSIZE;
  ::SetWindowPos(window_.Handle(), HWND_TOP, x, y, width, height, keepSize | SWP_NOACTIVATE);
}

void Win32Ui::CloseWindow() { ::SendMessageW(window_.Handle(), WM_CLOSE, 0, 0); }

FileDialogResult Win32Ui::OpenFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(window_.Handle(), request, false);
}

FileDialogResult Win32Ui::SaveFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(window_.Handle(), request, true);
}

bool Win32Ui::RunPrefsDialog(PrefsFields& fields, const PrefsValidator& validate) {
  PreferencesWindow dialog(fields, validate);
  if (!dialog.Run(window_.Handle())) return false;
  fields = dialog.Fields();
  return true;
}

void Win32Ui::CreateCompanionWindow(int x, int y) {
  companion_ = std::make_unique<CompanionPopup>(x, y, window_.Handle());
}

void Win32Ui::DestroyCompanionWindow() { companion_.reset(); }

void Win32Ui::ShowHexView(const HexView& view) {
  HexViewWindow dialog(view);
  dialog.Run(window_.Handle());
}

}  // namespace zevode
