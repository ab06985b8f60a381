#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "gui/CloseOnSignal.h"
#include "gui/GermanTexts.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "platform/ProcessEnvironment.h"
#include "platform/StartOptions.h"
#include "platform/VersionText.h"

namespace {

// Text for the terminal. A terminal that cannot take it changes nothing: it
// is the window that the user watches.
void Say(std::FILE* stream, const std::string& text) { (void)std::fputs(text.c_str(), stream); }

}  // namespace

int main(int argc, char* argv[]) {
  using namespace zevode;
  CloseOnSignal::HoldBackSignals();  // before Qt starts any thread

  const StartOptions options = ParseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.Error.empty()) {
    Say(stderr, "zevode: " + options.Error + "\n\n" + kUsageText);
    return 2;
  }
  if (options.Help) {
    Say(stdout, kUsageText);
    return 0;
  }
  if (options.Version) {
    Say(stdout, WindowTitle(FileVersionString()) + "\n");
    return 0;
  }
  const WorkDirectoryResult work = EnterWorkDirectory(options);
  if (!work.Notice.empty()) Say(stderr, "zevode: " + work.Notice + "\n");
  if (!work.Entered) return 2;

  Environment environment = EnvironmentOfThisProcess();
  environment.SimulatorForced = options.Simulator;
  // A second start while an operation runs, or while a window titled
  // exactly "ZEVode" exists, ends at once and silently.
  if (!StartAllowed(environment.MarkerDirectory)) return 0;

  QApplication application(argc, argv);
  UseGermanTexts(application);

  QtUi ui;
  WindowSession session(ui, environment);
  MainDialog controller(session);
  ui.Window().Attach(&controller);
  CloseOnSignal closeOnSignal(ui.Window());
  controller.OnInitDialog();
  ui.Window().exec();
  return 0;
}
