#include "gui/MainWindow.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "gui/GuiTestSupport.h"
#include "gui/CompanionWidget.h"
#include "gui/QtUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void Start(const std::string& ini = "") {
    WriteQuietStart(dir, ini);
    ui.Window().Attach(&controller);
    controller.OnInitDialog();
  }
  template <typename Widget>
  Widget* Find(int id) {
    return ui.Window().findChild<Widget*>(QStringLiteral("control%1").arg(id));
  }

  TempDir dir;
  QtUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog controller{session};
};

TEST_F(MainWindowTest, EveryControlWithItsIdKindAndText) {
  Start();
  struct Case {
    int id;
    const char* kind;
    const char* text;
  };
  const Case cases[] = {
      {1014, "QLabel", "Warte auf Eingaben"},
      {1019, "QProgressBar", ""},
      {1000, "QPushButton", "Leertest"},
      {1001, "QPushButton", "Auslesen"},
      {1002, "QPushButton", "Brennen"},
      {1003, "QPushButton", "Prüfen"},
      {1005, "QLineEdit", "tmp"},
      {1006, "QPushButton", "Neue Datei"},
      {1007, "QPushButton", "Prefs"},
      {1010, "QPushButton", "Daten"},
      {1015, "QPushButton", "Abbrechen"},
      {1004, "QComboBox", ""},
      {1011, "QComboBox", ""},
      {1012, "QCheckBox", "Baustein prüfen"},
      {1009, "QCheckBox", "Baustein löschen"},
      {1013, "QCheckBox", "Leerzellen speichern"},
      {1022, "QCheckBox", "Checksumme prüfen"},
      {1008, "QCheckBox", "Schreibschutz"},
      {1016, "QCheckBox", "PageWrite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QWidget* widget = Find<QWidget>(c.id);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), c.kind);
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
    EXPECT_EQ(text.toStdString(), c.text);
  }
  EXPECT_TRUE(Find<QPushButton>(1002)->isDefault());
  EXPECT_TRUE(Find<QLineEdit>(1005)->isReadOnly());
  auto* group = ui.Window().findChild<QGroupBox*>(QStringLiteral("groupOptions"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title().toStdString(), "Optionen");
  auto* picture = ui.Window().findChild<QLabel*>(QStringLiteral("picture132"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixmap().size(), QSize(75, 75));
  EXPECT_EQ(ui.Window().windowTitle().toStdString(), "ZEVode V1.46");
  EXPECT_FALSE(ui.Window().windowIcon().isNull());
}

TEST_F(MainWindowTest, FixedSizeFromDialogUnitsOfItsFont) {
  Start();
  const QFontMetrics metrics(ui.Window().font());
  const int baseX = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
  EXPECT_EQ(ui.Window().minimumSize(), ui.Window().maximumSize());
  EXPECT_EQ(ui.Window().width(), 264 * baseX / 4);
  EXPECT_EQ(ui.Window().height(), 146 * metrics.height() / 8);
}

TEST_F(MainWindowTest, CheckBoxesMirrorTheFlagsAndAClickStoresItAtOnce) {
  Start("[ZEVode INI-Section]\nVerify=0\nFFSave=1\nTestChecksum=0\nErase=1\nWriteProtection=0\nPageWrite=1\n");
  struct Case {
    int id;
    int Settings::*flag;
    bool ticked;
  };
  const Case cases[] = {
      {1012, &Settings::Verify, false}, {1013, &Settings::FFSave, true},
      {1022, &Settings::TestChecksum, false}, {1009, &Settings::Erase, true},
      {1008, &Settings::WriteProtection, false}, {1016, &Settings::PageWrite, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* box = Find<QCheckBox>(c.id);
    EXPECT_EQ(box->isChecked(), c.ticked);
    box->setEnabled(true);
    box->click();
    EXPECT_EQ(session.settings.*c.flag, c.ticked ? 0 : 1);
  }
}

// A screen reader toggles a box through the accessibility interface, which
// emits no click; the flag must follow the tick all the same.
TEST_F(MainWindowTest, CheckBoxesToggledWithoutTheMouseStoreTheirFlag) {
  const std::string ini =
      "[ZEVode INI-Section]\nVerify=0\nFFSave=1\nTestChecksum=0\nErase=1\nWriteProtection=0\nPageWrite=1\n";
  Start(ini);
  // Setting the boxes at start-up changed no flag and wrote nothing.
  EXPECT_EQ(session.settings.Erase, 1);
  EXPECT_EQ(session.settings.FFSave, 1);
  EXPECT_EQ(dir.Read("KORVEX.INI"), ini + "\n[Simulator]\nEnabled=1\n");
  struct Case {
    int id;
    int Settings::*flag;
  };
  const Case cases[] = {
      {1012, &Settings::Verify}, {1013, &Settings::FFSave},          {1022, &Settings::TestChecksum},
      {1009, &Settings::Erase},  {1008, &Settings::WriteProtection}, {1016, &Settings::PageWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* box = Find<QCheckBox>(c.id);
    box->setEnabled(true);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    for (int round = 0; round < 2; ++round) {
      const bool before = box->isChecked();
      accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      EXPECT_NE(box->isChecked(), before);
      EXPECT_EQ(session.settings.*c.flag, box->isChecked() ? 1 : 0);
    }
    box->toggle();  // any other way of changing the tick
    EXPECT_EQ(session.settings.*c.flag, box->isChecked() ? 1 : 0);
  }
}

TEST_F(MainWindowTest, IdleWindowHasCancelDisabledAndDataHidden) {
  Start();
  EXPECT_FALSE(Find<QPushButton>(1015)->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(1010)->isHidden());
  EXPECT_EQ(Find<QLabel>(1014)->text().toStdString(), "Warte auf Eingaben");
}

TEST_F(MainWindowTest, DataButtonShownWhenAskedFor) {
  Start("[ZEVode INI-Section]\nShowDeviceData=1\n");
  ui.Window().show();
  EXPECT_TRUE(Find<QPushButton>(1010)->isVisible());
}

TEST_F(MainWindowTest, ClosingWritesTheSettingsAndShowsTheSocketNotice) {
  Start("[Hardware]\nMessageBeap=0\n");
  ui.Window().show();
  Find<QCheckBox>(1009)->click();  // Erase off
  std::string seen;
  AnswerNextBox(QStringLiteral("OK"), [&](const std::string& text) {
    seen = text;
    EXPECT_NE(dir.Read("KORVEX.INI").find("Erase=0"), std::string::npos);
  });
  EXPECT_TRUE(ui.Window().close());
  EXPECT_EQ(seen, "Baustein jetzt unbedingt\naus dem Sockel nehmen !!!");
  EXPECT_FALSE(ui.Window().isVisible());
}

TEST_F(MainWindowTest, EscapeEndsTheRunWithoutTheCloseSequence) {
  Start();
  ui.Window().show();
  Find<QCheckBox>(1009)->click();
  QTest::keyClick(&ui.Window(), Qt::Key_Escape);
  EXPECT_FALSE(ui.Window().isVisible());
  EXPECT_EQ(ui.Window().result(), QDialog::Rejected);
  EXPECT_EQ(dir.Read("KORVEX.INI").find("Erase=0"), std::string::npos);
}

TEST_F(MainWindowTest, EnterInAListStartsTheDefaultButton) {
  Start();
  ui.Window().show();
  QSignalSpy clicked(Find<QPushButton>(1002), &QPushButton::clicked);
  // "Brennen" runs: the default data file "tmp" does not exist.
  std::vector<std::string> seen;
  AnswerNextBox(QStringLiteral("OK"), [&](const std::string& text) { seen.push_back(text); });
  Find<QComboBox>(1004)->setFocus();
  QTest::keyClick(Find<QComboBox>(1004), Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rfind("Fehler beim Öffnen der Datei\n\n", 0), 0u);
}

TEST_F(MainWindowTest, MessageBoxesSpeakGerman) {
  struct Case {
    Buttons buttons;
    QString press;
    Answer answer;
    QStringList texts;
  };
  const Case cases[] = {
      {Buttons::kOk, QStringLiteral("OK"), Answer::kOk, {QStringLiteral("OK")}},
      {Buttons::kOkCancel, QStringLiteral("Abbrechen"), Answer::kCancel,
       {QStringLiteral("OK"), QStringLiteral("Abbrechen")}},
      {Buttons::kRetryCancel, QStringLiteral("Wiederholen"), Answer::kRetry,
       {QStringLiteral("Wiederholen"), QStringLiteral("Abbrechen")}},
      {Buttons::kRetryAllCancel, QStringLiteral("Alle"), Answer::kAll,
       {QStringLiteral("Wiederholen"), QStringLiteral("Alle"), QStringLiteral("Abbrechen")}},
  };
  for (const Case& c : cases) {
    QStringList shown;
    QTimer::singleShot(10, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* button : box->buttons()) shown << button->text();
    });
    AnswerNextBox(c.press, [](const std::string&) {});
    EXPECT_EQ(ui.MessageBox("Frage", c.buttons), c.answer);
    shown.sort();
    QStringList expected = c.texts;
    expected.sort();
    EXPECT_EQ(shown, expected);
  }
}

// The platform's drop event with one local file, as a file manager sends it:
// the file becomes the data file; a drop of two files is not taken.
TEST_F(MainWindowTest, AFileDroppedOntoTheWindowBecomesTheDataFile) {
  Start();
  dir.Write("dropped.hex", ":00000001FF\n");
  struct Case {
    QList<QUrl> urls;
    bool taken;
  };
  const Case cases[] = {
      {{QUrl::fromLocalFile(QString::fromStdString(dir.File("dropped.hex")))}, true},
      {{QUrl::fromLocalFile(QString::fromStdString(dir.File("a.bin"))), QUrl::fromLocalFile(QString::fromStdString(dir.File("b.bin")))}, false},
      {{QUrl(QStringLiteral("https://example.org/rom.bin"))}, false},
  };
  for (const Case& c : cases) {
    session.settings.LastFilePath = dir.File("before.bin");
    session.settings.LastFileName = "before.bin";
    QMimeData data;
    data.setUrls(c.urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ui.Window(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ui.Window(), &drop);
    EXPECT_EQ(session.settings.LastFilePath, c.taken ? dir.File("dropped.hex") : dir.File("before.bin"));
    EXPECT_EQ(session.settings.LastFileName, c.taken ? "dropped.hex" : "before.bin");
  }
  EXPECT_EQ(Find<QLineEdit>(1005)->text(), QStringLiteral("dropped.hex"));
  EXPECT_EQ(session.settings.DataPath, dir.Path());
}

// The right button on the file field or on "Neue Datei" offers the recent
// data files; a click on one makes it the data file, and the list is saved
// with the settings. The window's own menu keeps the hex view.
TEST_F(MainWindowTest, TheRecentFilesAreOfferedOnTheFileFieldAndNeueDatei) {
  Start("[ZEVode INI-Section]\nDataPath=" + dir.Path() + "\nLastFile=first.bin");
  ui.Window().show();
  dir.Write("a.bin", "data");
  dir.Write("b & c.hex", "data");
  const auto openMenuOn = [&](int id) {
    QWidget* widget = Find<QWidget>(id);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), widget->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(widget, &event);
    auto* menu = ui.Window().findChild<QMenu*>(QStringLiteral("menuRecentFiles"));
    QStringList texts;
    if (menu == nullptr || !menu->isVisible()) return std::make_pair(menu, texts);
    for (QAction* action : menu->actions()) texts << action->text() + (action->isEnabled() ? "" : " (aus)");
    return std::make_pair(menu, texts);
  };

  for (int id : {1005, 1006}) {
    SCOPED_TRACE(id);
    const auto [menu, texts] = openMenuOn(id);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts, QStringList{QStringLiteral("Keine zuletzt benutzten Dateien (aus)")});
    menu->hide();
  }

  controller.OnFileDropped(dir.File("a.bin"));
  controller.OnFileDropped(dir.File("b & c.hex"));
  controller.OnFileDropped(dir.File("gone.bin"));
  for (int id : {1005, 1006}) {
    SCOPED_TRACE(id);
    const auto [menu, texts] = openMenuOn(id);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("b && c.hex"), QStringLiteral("a.bin")}));
    EXPECT_EQ(menu->actions().at(1)->toolTip().toStdString(), dir.File("a.bin"));
    if (id == 1005) {
      menu->hide();
      continue;
    }
    QAction* chosen = menu->actions().at(1);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    EXPECT_FALSE(menu->isVisible());
  }
  EXPECT_EQ(Find<QLineEdit>(1005)->text(), QStringLiteral("a.bin"));
  EXPECT_EQ(session.settings.LastFilePath, dir.File("a.bin"));
  EXPECT_EQ(session.settings.LastFileName, "a.bin");
  EXPECT_EQ(session.settings.DataPath, dir.Path());

  // The window's own context menu is still the hex view's.
  EXPECT_EQ(ui.Window().contextMenuPolicy(), Qt::ActionsContextMenu);
  ASSERT_EQ(ui.Window().actions().size(), 1);
  EXPECT_EQ(ui.Window().actions().front()->text(), QStringLiteral("Bausteininhalt anzeigen"));
  EXPECT_EQ(ui.Window().actions().front()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));

  ASSERT_TRUE(ui.Window().CloseWithoutReminder());
  const std::string saved = dir.Read("KORVEX.INI");
  EXPECT_TRUE(saved.ends_with("\n\n[Zuletzt]\nDatei1=" + dir.File("a.bin") + "\nDatei2=" + dir.File("b & c.hex") + "\n"))
      << saved;
  EXPECT_NE(saved.find("\nLastFile=a.bin\n"), std::string::npos) << saved;
}

TEST_F(MainWindowTest, CompanionWindowCarriesTheBusyTitle) {
  Start();
  ui.CreateCompanionWindow(323, 113);
  ASSERT_NE(ui.Companion(), nullptr);
  EXPECT_EQ(ui.Companion()->windowTitle().toStdString(), "KorvexDevil");
  EXPECT_EQ(ui.Companion()->pos(), QPoint(323, 113));
  ui.DestroyCompanionWindow();
  EXPECT_EQ(ui.Companion(), nullptr);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Between the header box and the first bar step no event is handled: the
// repaint that follows the box must reach the companion window too, or it
// shows what the box left on the screen.
TEST_F(MainWindowTest, RepaintNowPaintsTheCompanionWindowWithoutTheEventLoop) {
  Start();
  ui.CreateCompanionWindow(323, 113);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ui.Companion()));
  PaintCounter counter;
  ui.Companion()->installEventFilter(&counter);
  ui.RepaintNow();
  EXPECT_EQ(counter.paints, 1);
  ui.DestroyCompanionWindow();
}

}  // namespace

namespace {

TEST_F(MainWindowTest, LeertestFromTheButtonRunsOnTheSimulatedChip) {
  Start("[Hardware]\nMessageBeap=0\n");
  ui.Window().show();
  std::vector<std::string> seen;
  bool busyDuringRun = false;
  AnswerNextBox(QStringLiteral("OK"), [&](const std::string& text) {
    seen.push_back(text);
    busyDuringRun = ui.Companion() != nullptr && !Find<QPushButton>(1002)->isEnabled();
    AnswerNextBox(QStringLiteral("OK"), [&](const std::string& last) { seen.push_back(last); });
  });
  Find<QPushButton>(1000)->click();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].substr(0, 20), "*** AT28C256 ***\n\n**");
  EXPECT_EQ(seen[1], "Baustein ist leer");
  EXPECT_TRUE(busyDuringRun);
  EXPECT_EQ(ui.Companion(), nullptr);
  EXPECT_TRUE(Find<QPushButton>(1002)->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(1015)->isEnabled());
  EXPECT_EQ(Find<QLabel>(1014)->text().toStdString(), "Warte auf Eingaben");
  EXPECT_EQ(Find<QProgressBar>(1019)->value(), 0);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, BrennenFromTheButtonProgramsTheSimulatedChip) {
  std::string data(100, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(0xA0 + i);
  dir.Write("rom.bin", data);
  Start("[Hardware]\nMessageBeap=0\n[ZEVode INI-Section]\nDataPath=" + dir.Path() + "\nLastFile=rom.bin\n" +
        "[Simulator]\nImage=chip.bin\n");
  ui.Window().show();
  std::vector<std::string> seen;
  // The header box, then the verify that follows ("Baustein prüfen" is on by default).
  AnswerNextBox(QStringLiteral("OK"), [&](const std::string& text) {
    seen.push_back(text);
    AnswerNextBox(QStringLiteral("OK"), [&](const std::string& last) { seen.push_back(last); });
  });
  Find<QPushButton>(1002)->click();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].substr(0, 54), "*** AT28C256 ***\n\n*** EEPROM programmieren (BIN) ***\n\n");
  EXPECT_EQ(seen[1], "Keine Fehler beim Prüfen !");
  EXPECT_EQ(dir.Read("chip.bin").substr(0, 100), data);
  EXPECT_TRUE(Find<QPushButton>(1002)->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(1015)->isEnabled());
  EXPECT_EQ(Find<QLabel>(1014)->text().toStdString(), "Warte auf Eingaben");
  EXPECT_EQ(Find<QProgressBar>(1019)->value(), 0);
  EXPECT_EQ(ui.Companion(), nullptr);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, RestoringAMinimisedWindowKeepsItsPlace) {
  Start();
  ui.Window().show();
  ui.Window().move(300, 200);
  QApplication::processEvents();
  const QPoint placed = ui.Window().geometry().topLeft();
  ASSERT_EQ(session.settings.XKoord, placed.x());
  ui.Window().setWindowState(Qt::WindowMinimized);
  ui.Window().setWindowState(Qt::WindowNoState);
  EXPECT_EQ(session.settings.XKoord, placed.x());
  EXPECT_EQ(session.settings.YKoord, placed.y());
}

}  // namespace

}  // namespace zevode
