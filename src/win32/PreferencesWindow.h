#pragma once

#include <windows.h>

#include "app/WindowUi.h"
#include "win32/WindowBasics.h"

namespace zevode {

// "Einstellungen": the controls of the preferences dialog. Conversion and
// validation of what the user typed belong to the core's validator.
class PreferencesWindow : public WindowHandler {
 public:
  PreferencesWindow(PrefsFields fields, PrefsValidator validate);

  // Modal over owner; true (and Fields() what was accepted) on "OK".
  bool Run(HWND owner);
  const PrefsFields& Fields() const { return fields_; }

  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreateControls();
  PrefsFields Typed() const;
  void TryAccept();
  HWND FieldControl(PrefsField field) const;

  PrefsFields fields_;
  PrefsValidator validate_;
  DialogFont font_;
  HWND window_ = nullptr;
  bool done_ = false;
  bool accepted_ = false;
};

}  // namespace zevode
