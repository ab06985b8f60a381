#pragma once

#include <windows.h>
// Feedback has a member of this name; the window code says MessageBoxW.
#undef MessageBox

#include <string>

namespace zevode {

// What every window of the Win32 front-end shares: one window class whose
// procedure hands each message to the object that created the window (kept
// in GWLP_USERDATA), the dialog font and its dialog units, child controls,
// and the modal message loop.

class WindowHandler {
 public:
  // Every message of the window; what it leaves goes to DefWindowProcW.
  virtual LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~WindowHandler() = default;
};

// A top-level window whose messages go to handler. clientWidth and
// clientHeight are the inside; the frame that style gives is added.
HWND CreateHandledWindow(WindowHandler& handler, DWORD exStyle, DWORD style, const std::string& title, int x, int y,
                         int clientWidth, int clientHeight, HWND owner);

// "MS Sans Serif" 8 pt, the font of the program's dialogs.
class DialogFont {
 public:
  DialogFont();
  ~DialogFont();
  DialogFont(const DialogFont&) = delete;
  DialogFont& operator=(const DialogFont&) = delete;
  HFONT Handle() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

// Dialog units of a font, as dialog templates measure: a horizontal unit is
// a quarter of the font's average character width, a vertical unit an eighth
// of its height.
class DialogUnits {
 public:
  explicit DialogUnits(HFONT font);
  int X(int units) const { return units * baseX_ / 4; }
  int Y(int units) const { return units * baseY_ / 8; }

 private:
  int baseX_ = 6;
  int baseY_ = 13;
};

// A child control placed in dialog units, with the dialog font.
HWND MakeControl(HWND parent, const wchar_t* windowClass, const std::string& text, DWORD style, DWORD exStyle, int id,
                 const DialogUnits& units, int x, int y, int width, int height, HFONT font);

// Runs the messages of the modal window until done becomes true; its owner
// takes no input meanwhile. A quit request is passed on to the outer loop.
void RunModal(HWND owner, HWND window, const bool& done);

// The background of static texts, check boxes and read-only fields: the
// face colour of the window.
LRESULT FaceColour(WPARAM deviceContext);

// The program's name: the program file's name without extension.
std::string ProgramName();

}  // namespace zevode
