#include "win32/PreferencesWindow.h"

#include <utility>

#include "base/DisplayText.h"
#include "win32/Boxes.h"

namespace zevode {

namespace {

constexpr const char* kPresetPorts[] = {"0x3BC", "0x378", "0x278", "0x338", "0x238"};

enum : int { kPortId = 1000, kTimeOutId, kCorrectionId, kLineLengthId, kBeepId };

struct LabelSpec {
  const char* Text;
  int X, Y;
};
constexpr LabelSpec kLabels[] = {
    {"Portadresse", 5, 5}, {"Timeout-Zähler", 5, 35}, {"Korrektur", 65, 35}, {"Länge HEX-Zeile", 65, 5}};

std::string TextOf(HWND control) {
  const int length = ::GetWindowTextLengthW(control);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return Utf8Text(text);
}

}  // namespace

PreferencesWindow::PreferencesWindow(PrefsFields fields, PrefsValidator validate)
    : fields_(std::move(fields)), validate_(std::move(validate)) {}

bool PreferencesWindow::Run(HWND owner) {
  const DialogUnits units(font_.Handle());
  window_ = CreateHandledWindow(*this, WS_EX_DLGMODALFRAME, WS_POPUP | WS_CAPTION | WS_SYSMENU, "Einstellungen",
                                CW_USEDEFAULT, CW_USEDEFAULT, units.X(186), units.Y(66), owner);
  if (window_ == nullptr) return false;
  CreateControls();
  RECT area{};
  RECT box{};
  if (owner != nullptr && ::GetWindowRect(owner, &area) != 0 && ::GetWindowRect(window_, &box) != 0) {
    ::SetWindowPos(window_, nullptr, (area.left + area.right - (box.right - box.left)) / 2,
                   (area.top + area.bottom - (box.bottom - box.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  ::SetFocus(FieldControl(PrefsField::kPort));
  RunModal(owner, window_, done_);
  ::DestroyWindow(window_);
  window_ = nullptr;
  return accepted_;
}

void PreferencesWindow::CreateControls() {
  const DialogUnits units(font_.Handle());
  const HFONT font = font_.Handle();
  for (const LabelSpec& label : kLabels) {
    MakeControl(window_, L"STATIC", label.Text, SS_LEFT | SS_NOPREFIX, 0, -1, units, label.X, label.Y, 58, 9, font);
  }
  const HWND port = MakeControl(window_, L"COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0,
                                kPortId, units, 5, 15, 48, 65, font);
  for (const char* preset : kPresetPorts) {
    ::SendMessageW(port, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideText(preset).c_str()));
  }
  ::SetWindowTextW(port, WideText(fields_.PortText).c_str());
  const DWORD editStyle = ES_AUTOHSCROLL | WS_TABSTOP;
  MakeControl(window_, L"EDIT", fields_.TimeOutText, editStyle, WS_EX_CLIENTEDGE, kTimeOutId, units, 5, 45, 40, 14,
              font);
  MakeControl(window_, L"EDIT", fields_.CorrectionText, editStyle, WS_EX_CLIENTEDGE, kCorrectionId, units, 65, 45, 40,
              14, font);
  MakeControl(window_, L"EDIT", fields_.LineLengthText, editStyle, WS_EX_CLIENTEDGE, kLineLengthId, units, 65, 15, 40,
              14, font);
  const HWND beep = MakeControl(window_, L"BUTTON", "Signalton", BS_AUTOCHECKBOX | WS_TABSTOP, 0, kBeepId, units, 130,
                                45, 50, 12, font);
  ::SendMessageW(beep, BM_SETCHECK, fields_.Beep != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  MakeControl(window_, L"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, IDOK, units, 129, 7, 50, 14, font);
  MakeControl(window_, L"BUTTON", "Abbrechen", BS_PUSHBUTTON | WS_TABSTOP, 0, IDCANCEL, units, 129, 24, 50, 14, font);
}

HWND PreferencesWindow::FieldControl(PrefsField field) const {
  switch (field) {
    case PrefsField::kPort:
      return ::GetDlgItem(window_, kPortId);
    case PrefsField::kTimeOut:
      return ::GetDlgItem(window_, kTimeOutId);
    case PrefsField::kCorrection:
      return ::GetDlgItem(window_, kCorrectionId);
    case PrefsField::kLineLength:
      return ::GetDlgItem(window_, kLineLengthId);
    case PrefsField::kBeep:
      return ::GetDlgItem(window_, kBeepId);
    case PrefsField::kNone:
      return nullptr;
  }
  return nullptr;
}

PrefsFields PreferencesWindow::Typed() const {
  PrefsFields typed;
  typed.PortText = TextOf(FieldControl(PrefsField::kPort));
  typed.TimeOutText = TextOf(FieldControl(PrefsField::kTimeOut));
  typed.CorrectionText = TextOf(FieldControl(PrefsField::kCorrection));
  typed.LineLengthText = TextOf(FieldControl(PrefsField::kLineLength));
  typed.Beep = ::SendMessageW(FieldControl(PrefsField::kBeep), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  return typed;
}

void PreferencesWindow::TryAccept() {
  const PrefsFields typed = Typed();
  const PrefsRefusal refusal = validate_(typed);
  if (refusal.Field == PrefsField::kNone) {
    fields_ = typed;
    accepted_ = true;
    done_ = true;
    return;
  }
  ShowBox(window_, true, refusal.Message, Buttons::kOk);
  const HWND field = FieldControl(refusal.Field);
  ::SetFocus(field);
  if (refusal.Field != PrefsField::kBeep && refusal.Field != PrefsField::kPort) {
    ::SendMessageW(field, EM_SETSEL, 0, -1);
  }
}

LRESULT PreferencesWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) TryAccept();
      if (LOWORD(wParam) == IDCANCEL) done_ = true;
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_CLOSE:
      done_ = true;
      return 0;
    case WM_CTLCOLORSTATIC:
      return FaceColour(wParam);
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace zevode
