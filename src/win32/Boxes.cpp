#include "win32/Boxes.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/DisplayText.h"
#include "win32/WindowBasics.h"

namespace zevode {

namespace {

constexpr int kRetryId = IDRETRY;
constexpr int kAllId = 1100;
constexpr int kCancelId = IDCANCEL;

using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Loaded by name: Windows before Vista has no task dialog, and the program
// must start there all the same.
TaskDialogFunction TaskDialogOfTheSystem() {
  const HMODULE controls = ::LoadLibraryW(L"comctl32.dll");
  if (controls == nullptr) return nullptr;
  const FARPROC found = ::GetProcAddress(controls, "TaskDialogIndirect");
  return reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void (*)()>(found));
}

constexpr int kOkId = IDOK;

Answer AnswerOf(int button, Buttons buttons) {
  if (button == kRetryId) return Answer::kRetry;
  if (button == kAllId) return Answer::kAll;
  if (button == kOkId) return Answer::kOk;
  return buttons == Buttons::kOk ? Answer::kOk : Answer::kCancel;  // an OK box closed otherwise
}

std::vector<TASKDIALOG_BUTTON> GermanButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return {{kOkId, L"OK"}};
    case Buttons::kRetryCancel:
      return {{kRetryId, L"Wiederholen"}, {kCancelId, L"Abbrechen"}};
    case Buttons::kOkCancel:
      return {{kOkId, L"OK"}, {kCancelId, L"Abbrechen"}};
    case Buttons::kRetryAllCancel:
      return {{kRetryId, L"Wiederholen"}, {kAllId, L"Alle"}, {kCancelId, L"Abbrechen"}};
  }
  return {{kOkId, L"OK"}};
}

// The system's message box names its buttons in the system's language; a
// task dialog takes German ones. None where the system has no task dialog.
std::optional<Answer> TaskDialogBox(HWND owner, bool warning, const std::wstring& title, const std::wstring& text,
                                    Buttons buttons) {
  const TaskDialogFunction taskDialog = TaskDialogOfTheSystem();
  if (taskDialog == nullptr) return std::nullopt;
  const std::vector<TASKDIALOG_BUTTON> german = GermanButtons(buttons);
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = title.c_str();
  config.pszMainIcon = warning ? TD_WARNING_ICON : TD_INFORMATION_ICON;
  config.pszContent = text.c_str();
  config.cButtons = static_cast<UINT>(german.size());
  config.pButtons = german.data();
  config.nDefaultButton = german.front().nButtonID;
  int pressed = 0;
  if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return std::nullopt;
  return AnswerOf(pressed, buttons);
}

// The three-button box where there is no task dialog: the text, and
// "Wiederholen" (default), "Alle" and "Abbrechen" (Escape) below it.
class AllBox : public WindowHandler {
 public:
  Answer Run(HWND owner, const std::string& title, const std::string& text) {
    const DialogFont font;
    const DialogUnits units(font.Handle());
    constexpr int kWidth = 190;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const int textHeight = std::max(16, lines * 9);
    window_ = CreateHandledWindow(*this, WS_EX_DLGMODALFRAME, WS_POPUP | WS_CAPTION | WS_SYSMENU, title,
                                  CW_USEDEFAULT, CW_USEDEFAULT, units.X(kWidth), units.Y(textHeight + 36), owner);
    if (window_ == nullptr) return Answer::kCancel;
    MakeControl(window_, L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0, -1, units, 7, 7, kWidth - 14, textHeight,
                font.Handle());
    const int y = textHeight + 15;
    MakeControl(window_, L"BUTTON", "Wiederholen", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, kRetryId, units, 22, y, 50, 14,
                font.Handle());
    MakeControl(window_, L"BUTTON", "Alle", BS_PUSHBUTTON | WS_TABSTOP, 0, kAllId, units, 76, y, 50, 14,
                font.Handle());
    MakeControl(window_, L"BUTTON", "Abbrechen", BS_PUSHBUTTON | WS_TABSTOP, 0, kCancelId, units, 130, y, 50, 14,
                font.Handle());
    CentreOver(owner);
    RunModal(owner, window_, done_);
    ::DestroyWindow(window_);
    return answer_;
  }

  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_COMMAND:
        if (LOWORD(wParam) == kRetryId || LOWORD(wParam) == kAllId || LOWORD(wParam) == kCancelId) {
          Finish(AnswerOf(LOWORD(wParam), Buttons::kRetryAllCancel));
        }
        return 0;
      case DM_GETDEFID:
        return MAKELRESULT(kRetryId, DC_HASDEFID);
      case WM_CLOSE:
        Finish(Answer::kCancel);
        return 0;
      case WM_CTLCOLORSTATIC:
        return FaceColour(wParam);
      default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
  }

 private:
  void Finish(Answer answer) {
    answer_ = answer;
    done_ = true;
  }

  void CentreOver(HWND owner) {
    RECT area{};
    if (owner == nullptr || ::GetWindowRect(owner, &area) == 0) return;
    RECT box{};
    ::GetWindowRect(window_, &box);
    const int x = (area.left + area.right - (box.right - box.left)) / 2;
    const int y = (area.top + area.bottom - (box.bottom - box.top)) / 2;
    ::SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  HWND window_ = nullptr;
  bool done_ = false;
  Answer answer_ = Answer::kCancel;
};

}  // namespace

Answer ShowBox(HWND owner, bool warning, const std::string& text, Buttons buttons) {
  const std::string title = ProgramName();
  if (const std::optional<Answer> answer = TaskDialogBox(owner, warning, WideText(title), WideText(text), buttons)) {
    return *answer;
  }
  if (buttons == Buttons::kRetryAllCancel) {
    AllBox box;
    return box.Run(owner, title, text);
  }
  UINT type = warning ? MB_ICONWARNING : MB_ICONINFORMATION;
  if (buttons == Buttons::kRetryCancel) type |= MB_RETRYCANCEL;
  if (buttons == Buttons::kOkCancel) type |= MB_OKCANCEL;
  if (buttons == Buttons::kOk) type |= MB_OK;
  const int pressed = ::MessageBoxW(owner, WideText(text).c_str(), WideText(title).c_str(), type);
  if (pressed == IDRETRY) return Answer::kRetry;
  if (pressed == IDCANCEL && buttons != Buttons::kOk) return Answer::kCancel;
  return Answer::kOk;
}

}  // namespace zevode
