#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "platform/ProcessEnvironment.h"

int main(int argc, char* argv[]) {
  using namespace zevode;
  const Environment environment = EnvironmentOfThisProcess();
  // A second start while an operation runs, or while a window titled
  // exactly "ZEVode" exists, ends at once and silently.
  if (!StartAllowed(environment.MarkerDirectory)) return 0;

  QApplication application(argc, argv);
  // German whatever the desktop's language, Qt's own dialogs included.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  QtUi ui;
  WindowSession session(ui, environment);
  MainDialog controller(session);
  ui.Window().Attach(&controller);
  controller.OnInitDialog();
  ui.Window().exec();
  return 0;
}
