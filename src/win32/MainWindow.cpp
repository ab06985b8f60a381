#include "win32/MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <string>

#include "app/MainDialog.h"
#include "app/WindowLayout.h"
#include "base/DisplayText.h"
#include "platform/VersionText.h"

namespace zevode {

namespace {

using Kind = ControlKind;

// A combo box's window holds its dropped-down list too.
constexpr int kListDrop = 120;
constexpr int kPictureResource = 132;
constexpr int kIconResource = 129;
constexpr UINT kHexViewCommand = 40001;
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct ControlClass {
  const wchar_t* Name;
  DWORD Style;
  DWORD ExStyle;
};

ControlClass ClassOf(Kind kind) {
  switch (kind) {
    case Kind::kStatic:
      return {L"STATIC", SS_LEFT | SS_NOPREFIX | SS_SUNKEN | SS_CENTERIMAGE, 0};
    case Kind::kProgress:
      return {PROGRESS_CLASSW, 0, 0};
    case Kind::kButton:
      return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case Kind::kDefaultButton:
      return {L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 0};
    case Kind::kEdit:
      return {L"EDIT", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::kCombo:
      return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case Kind::kPicture:
      return {L"STATIC", SS_BITMAP, 0};
    case Kind::kGroup:
      return {L"BUTTON", BS_GROUPBOX, 0};
    case Kind::kCheck:
      return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
  }
  return {L"STATIC", 0, 0};
}

bool IsCheckBox(ControlId id) {
  for (const ControlLayout& layout : kControls) {
    if (layout.Id == id) return layout.What == Kind::kCheck;
  }
  return false;
}

}  // namespace

MainWindow::MainWindow() {
  const DialogUnits units(font_.Handle());
  window_ = CreateHandledWindow(*this, 0, kWindowStyle, kProgramName, CW_USEDEFAULT, CW_USEDEFAULT,
                                units.X(kWindowWidth), units.Y(kWindowHeight), nullptr);
  if (window_ == nullptr) return;
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  bigIcon_ = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                             ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0));
  smallIcon_ = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                               ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
  ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  CreateControls();
  ::DragAcceptFiles(window_, TRUE);
}

MainWindow::~MainWindow() {
  if (window_ != nullptr && ::IsWindow(window_) != 0) ::DestroyWindow(window_);
  if (picture_ != nullptr) ::DeleteObject(picture_);
  if (bigIcon_ != nullptr) ::DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) ::DestroyIcon(smallIcon_);
}

void MainWindow::CreateControls() {
  const DialogUnits units(font_.Handle());
  for (const ControlLayout& layout : kControls) {
    const ControlClass what = ClassOf(layout.What);
    const int height = layout.What == Kind::kCombo ? layout.Height + kListDrop : layout.Height;
    // A picture's text would name a bitmap resource; its picture comes after.
    const char* text = layout.What == Kind::kPicture ? "" : layout.Text;
    const HWND control = MakeControl(window_, what.Name, text, what.Style, what.ExStyle, ToInt(layout.Id), units,
                                     layout.X, layout.Y, layout.Width, height, font_.Handle());
    if (layout.What == Kind::kPicture) {
      picture_ = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kPictureResource),
                                                   IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
      ::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
    }
    if (layout.What == Kind::kProgress) ::SendMessageW(control, PBM_SETRANGE32, 0, 1);
    if (layout.Id != ControlId::kNoControl) controls_[layout.Id] = control;
  }
}

HWND MainWindow::Control(ControlId id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

void MainWindow::Dispatch(MSG& message) {
  // Ctrl+H anywhere in the window: the hex view, which has no control of
  // its own so that no control moves.
  const bool inWindow = message.hwnd == window_ || ::IsChild(window_, message.hwnd) != 0;
  if (message.message == WM_KEYDOWN && message.wParam == 'H' && ::GetKeyState(VK_CONTROL) < 0 && inWindow) {
    if (controller_ != nullptr) controller_->OnShowHexView();
    return;
  }
  if (::IsDialogMessageW(window_, &message) != 0) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

void MainWindow::Run() {
  ::ShowWindow(window_, SW_SHOW);
  ::SetForegroundWindow(window_);
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

LRESULT MainWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(ToInt(ControlId::kProgramButton), DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
      return FaceColour(wParam);
    case WM_MOVE:
      if (controller_ != nullptr) {
        POINT corner{0, 0};
        ::ClientToScreen(window, &corner);
        controller_->OnMove(corner.x, corner.y);
      }
      return 0;
    case WM_SIZE:
      if (controller_ != nullptr) {
        if (wParam == SIZE_MINIMIZED) controller_->OnSize(MainDialog::SizeKind::kMinimised);
        if (wParam == SIZE_MAXIMIZED) controller_->OnSize(MainDialog::SizeKind::kMaximised);
        if (wParam == SIZE_RESTORED) controller_->OnSize(MainDialog::SizeKind::kRestored);
      }
      return 0;
    case WM_CONTEXTMENU:
      ShowContextMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_DROPFILES:
      OnDrop(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_CLOSE:
      if (controller_ != nullptr && !controller_->OnClose()) return 0;
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

void MainWindow::OnCommand(int id, int code, HWND control) {
  if (controller_ == nullptr) return;
  if (id == IDCANCEL && control == nullptr) {
    // Escape ends the run at once, without the close sequence.
    ::ShowWindow(window_, SW_HIDE);
    ::PostQuitMessage(0);
    return;
  }
  if (id == static_cast<int>(kHexViewCommand) && control == nullptr) {
    controller_->OnShowHexView();
    return;
  }
  const auto controlId = static_cast<ControlId>(id);
  if (code == CBN_SELCHANGE) {
    const int position = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    if (controlId == ControlId::kManufacturerList) controller_->OnManufacturerSelected(position);
    if (controlId == ControlId::kDeviceList) controller_->OnDeviceSelected(position);
    return;
  }
  if (code != BN_CLICKED || controls_.count(controlId) == 0) return;
  if (IsCheckBox(controlId)) {
    const bool ticked = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    controller_->OnCheckBox(controlId, ticked ? 1 : 0);
  } else {
    controller_->OnButton(controlId);
  }
}

void MainWindow::ShowContextMenu(int x, int y) {
  const HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return;
  ::AppendMenuW(menu, MF_STRING, kHexViewCommand, WideText("Bausteininhalt anzeigen\tStrg+H").c_str());
  if (x == -1 && y == -1) {  // from the keyboard: at the window's corner
    POINT corner{0, 0};
    ::ClientToScreen(window_, &corner);
    x = corner.x;
    y = corner.y;
  }
  ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, window_, nullptr);
  ::DestroyMenu(menu);
}

void MainWindow::OnDrop(HDROP drop) {
  // One file dropped onto the window becomes the data file.
  if (controller_ != nullptr && ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    ::DragQueryFileW(drop, 0, path.data(), length + 1);
    path.resize(length);
    controller_->OnFileDropped(Utf8Text(path));
  }
  ::DragFinish(drop);
}

}  // namespace zevode
