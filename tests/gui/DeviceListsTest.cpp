#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "gui/GuiTestSupport.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "platform/WorkDirectory.h"
#include "support/ShippedData.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

QStringList Items(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// One run of the program's window in dir, from start-up to the close.
struct WindowRun {
  explicit WindowRun(const TempDir& dir) : WindowRun(dir.MakeEnvironment()) {}
  explicit WindowRun(Environment environment) : session(ui, std::move(environment)), controller(session) {
    ui.Window().Attach(&controller);
    controller.OnInitDialog();
  }
  QComboBox* Combo(int id) { return ui.Window().findChild<QComboBox*>(QStringLiteral("control%1").arg(id)); }
  void Choose(int id, int position) {
    Combo(id)->setCurrentIndex(position);
    emit Combo(id)->activated(position);
  }
  void Close() {
    AnswerNextBox(QStringLiteral("OK"), [](const std::string&) {});
    ui.Window().close();
  }
  QtUi ui;
  WindowSession session;
  MainDialog controller;
};

TEST(DeviceListsTest, ListsShowTheShippedLibraryAndTheChoiceSurvivesARestart) {
  TempDir dir;
  dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\n");
  dir.Write("EEP_LIST.CSV", ReadWholeFile(ShippedDataPath("EEP_LIST.CSV")));
  {
    WindowRun run(dir);
    EXPECT_EQ(Items(run.Combo(1004)), (QStringList{"Atmel", "Catalyst", "Microchip", "SST", "STMicroelectronics",
                                                   "Winbond", "Xicor"}));
    EXPECT_EQ(run.Combo(1004)->currentIndex(), 0);
    EXPECT_EQ(run.Combo(1011)->currentText().toStdString(), "AT28C16");
    EXPECT_EQ(run.Combo(1011)->count(), 13);

    run.Choose(1004, 5);  // Winbond
    const QStringList winbond = Items(run.Combo(1011));
    EXPECT_TRUE(winbond.contains(QStringLiteral("W27C512")));
    EXPECT_TRUE(winbond.contains(QStringLiteral("W29C020")));
    EXPECT_FALSE(winbond.contains(QStringLiteral("AT28C16")));
    const int w29c020 = static_cast<int>(winbond.indexOf(QStringLiteral("W29C020")));
    run.Choose(1011, w29c020);
    EXPECT_EQ(run.session.settings.ManufIndex, 5);
    EXPECT_EQ(run.session.settings.DeviceIndex, w29c020);
    auto* protection = run.ui.Window().findChild<QCheckBox*>(QStringLiteral("control1008"));
    EXPECT_TRUE(protection->isEnabled());  // a chip with software data protection
    run.Choose(1011, static_cast<int>(winbond.indexOf(QStringLiteral("W27C512"))));
    EXPECT_FALSE(protection->isEnabled());  // an EPROM without
    run.Choose(1011, w29c020);
    run.Close();
  }
  WindowRun again(dir);
  EXPECT_EQ(again.Combo(1004)->currentText().toStdString(), "Winbond");
  EXPECT_EQ(again.Combo(1011)->currentText().toStdString(), "W29C020");
}

TEST(DeviceListsTest, PerUserDirectoryListsTheShippedLibraryFromItsCopy) {
  TempDir dir;
  const std::string user = dir.Path() + "data/zevode/";
  ASSERT_TRUE(PrepareUserDirectory(user, ShippedDataPath("EEP_LIST.CSV")).Usable);
  Environment environment = dir.MakeEnvironment();
  environment.StartDirectory = user;
  environment.SimulatorForced = true;  // as the desktop entry's simulator action starts it
  WindowRun run(environment);
  EXPECT_EQ(Items(run.Combo(1004)), (QStringList{"Atmel", "Catalyst", "Microchip", "SST", "STMicroelectronics",
                                                 "Winbond", "Xicor"}));
  EXPECT_EQ(run.Combo(1011)->currentText().toStdString(), "AT28C16");
  run.Close();
  EXPECT_TRUE(dir.Exists("data/zevode/KORVEX.INI"));
  EXPECT_FALSE(dir.Exists("KORVEX.INI"));
}

}  // namespace

}  // namespace zevode
