#include "gui/PreferencesWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "gui/GuiTestSupport.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

class PreferencesWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteQuietStart(dir, "");
    ui.Window().Attach(&controller);
    controller.OnInitDialog();
  }
  // Runs the dialog from the "Prefs" button; act works on it while it is up.
  void RunPrefs(std::function<void(PreferencesWidget&)> act) {
    QTimer::singleShot(10, [act] {
      auto* dialog = qobject_cast<PreferencesWidget*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
    });
    ui.Window().findChild<QPushButton*>(QStringLiteral("control1007"))->click();
  }
  static QLineEdit* Edit(PreferencesWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
  }

  TempDir dir;
  QtUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog controller{session};
};

TEST_F(PreferencesWidgetTest, ShowsTheValuesInForceAndThePresetPorts) {
  session.settings.SetPortAdress(0x3BC);
  QStringList presets;
  QString port, timeOut, correction, lineLength;
  RunPrefs([&](PreferencesWidget& dialog) {
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("portAddress"));
    for (int i = 0; i < combo->count(); ++i) presets << combo->itemText(i);
    port = combo->currentText();
    timeOut = Edit(dialog, "timeOut")->text();
    correction = Edit(dialog, "correction")->text();
    lineLength = Edit(dialog, "hexLineLength")->text();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Einstellungen");
    dialog.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  });
  EXPECT_EQ(presets, (QStringList{"0x3BC", "0x378", "0x278", "0x338", "0x238"}));
  EXPECT_EQ(port.toStdString(), "0x3BC");
  EXPECT_EQ(timeOut.toStdString(), "1000000");
  EXPECT_EQ(correction.toStdString(), "85");
  EXPECT_EQ(lineLength.toStdString(), "32");
}

TEST_F(PreferencesWidgetTest, RefusedFieldKeepsTheDialogOpenWithItsFocus) {
  std::string message;
  bool focused = false;
  RunPrefs([&](PreferencesWidget& dialog) {
    dialog.findChild<QComboBox*>(QStringLiteral("portAddress"))->setEditText(QStringLiteral("0x278"));
    Edit(dialog, "correction")->setText(QStringLiteral("69"));
    AnswerNextBox(QStringLiteral("OK"), [&](const std::string& text) { message = text; });
    dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_TRUE(dialog.isVisible());
    focused = dialog.focusWidget() == Edit(dialog, "correction");
    Edit(dialog, "correction")->setText(QStringLiteral("70"));
    dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  EXPECT_EQ(message, "Geben Sie eine ganze Zahl zwischen 70 und 100 ein.");
  EXPECT_TRUE(focused);
  EXPECT_EQ(session.settings.PortAdress, 0x278u);
  EXPECT_EQ(session.settings.TimeBaseKorr, 70);
}

}  // namespace

}  // namespace zevode
