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

int main(int argc, char* argv[]) {
  using namespace zevode;
  CloseOnSignal::HoldBackSignals();  // before Qt starts any thread

  const StartOptions options = ParseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.Error.empty()) {
    std::fprintf(stderr, "zevode: %s\n\n%s", options.Error.c_str(), kUsageText);
    return 2;
  }
  if (options.Help) {
    std::fputs(kUsageText, stdout);
    return 0;
  }
  if (options.Version) {
    std::printf("%s\n", WindowTitle(FileVersionString()).c_str());
    return 0;
  }
  const WorkDirectoryResult work = EnterWorkDirectory(options);
  if (!work.Notice.empty()) std::fprintf(stderr, "zevode: %s\n", work.Notice.c_str());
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
