#include "win32/WindowBasics.h"


#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "base/DisplayText.h"
#include "platform/ProcessEnvironment.h"
#include "platform/StartOptions.h"
#include "platform/VersionText.h"
#include "win32/Boxes.h"
#include "win32/Win32Ui.h"

namespace {

// The arguments after the program's name, in UTF-8 whatever the code page.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(zevode::Utf8Text(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

// A program without a console has no terminal to tell: a box says it.
void Say(const std::string& text, bool warning) {
  zevode::ShowBox(nullptr, warning, text, zevode::Buttons::kOk);
}

}  // namespace

int main() {
  using namespace zevode;
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  const StartOptions options = ParseStartOptions(Arguments());
  if (!options.Error.empty()) {
    Say("zevode: " + options.Error + "\n\n" + kUsageText, true);
    return 2;
  }
  if (options.Help) {
    Say(kUsageText, false);
    return 0;
  }
  if (options.Version) {
    Say(WindowTitle(FileVersionString()), false);
    return 0;
  }
  const WorkDirectoryResult work = EnterWorkDirectory(options);
  if (!work.Notice.empty()) Say("zevode: " + work.Notice, !work.Entered);
  if (!work.Entered) return 2;

  Environment environment = EnvironmentOfThisProcess();
  environment.SimulatorForced = options.Simulator;
  // A second start while an operation runs, or while a window titled
  // exactly "ZEVode" exists, ends at once and silently.
  if (!StartAllowed(environment.MarkerDirectory)) return 0;

  Win32Ui ui;
  if (ui.Window().Handle() == nullptr) return 1;
  WindowSession session(ui, environment);
  MainDialog controller(session);
  ui.Window().Attach(&controller);
  controller.OnInitDialog();
  ui.Window().Run();
  // The window outlives the controller by a little: nothing may reach it then.
  ui.Window().Attach(nullptr);
  return 0;
}
