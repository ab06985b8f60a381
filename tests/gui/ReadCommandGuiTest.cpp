#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "gui/GuiTestSupport.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

// Acts on the save dialog once it is up.
void OnNextFileDialog(std::function<void(QFileDialog&)> act) {
  QTimer::singleShot(10, [act] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      OnNextFileDialog(act);
      return;
    }
    act(*dialog);
  });
}

std::string Pattern(size_t size) {
  std::string image(size, '\0');
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<char>(i * 7 + (i >> 8));
  return image;
}

class ReadCommandGuiTest : public ::testing::Test {
 protected:
  void Start() {
    WriteQuietStart(dir, "[Hardware]\nMessageBeap=0\n[ZEVode INI-Section]\nFFSave=1\nDataFormat=3\nDataPath=" +
                             dir.File("roms/") + "\nLastFile=old.bin\n");
    ::mkdir(dir.File("roms").c_str(), 0755);
    dir.Write("sim-chip.bin", Pattern(32768));
    ui.Window().Attach(&controller);
    controller.OnInitDialog();
    ui.Window().show();
  }

  QPushButton* ReadButton() { return ui.Window().findChild<QPushButton*>(QStringLiteral("control1001")); }

  TempDir dir;
  QtUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog controller{session};
};

// A name typed without extension under "*.* Alle Dateien": the dialog adds
// its default extension, and the chip is saved as a binary file of that name.
TEST_F(ReadCommandGuiTest, TypedNameWithoutExtensionUnderAllFilesGetsTheDefaultExtension) {
  Start();
  QStringList filters;
  QString preselected;
  QString preset;
  OnNextFileDialog([&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    preselected = dialog.selectedNameFilter();
    preset = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    dialog.selectNameFilter(filters.first());
    dialog.selectFile(QStringLiteral("dump"));
    AnswerNextBox(QStringLiteral("OK"), [](const std::string&) {
      AnswerNextBox(QStringLiteral("OK"), [](const std::string&) {});
    });
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  ReadButton()->click();

  ASSERT_EQ(filters.size(), 10);
  EXPECT_EQ(filters.first().toStdString(), "*.* Alle Dateien (*)");
  EXPECT_EQ(filters[3].toStdString(), "*.HEX Intel32 (*.hex *.HEX)");
  EXPECT_EQ(preselected, filters[3]);  // DataFormat 3 + 1
  EXPECT_EQ(preset.toStdString(), "old");
  ASSERT_TRUE(dir.Exists("roms/dump.hex"));
  EXPECT_TRUE(dir.Read("roms/dump.hex") == Pattern(32768));
  EXPECT_EQ(session.settings.DataFormat, 1);
  EXPECT_EQ(session.settings.LastFileName, "dump.hex");
}

// Intel32 chosen in the dialog: a HEX file, and the chosen format stays.
TEST_F(ReadCommandGuiTest, Intel32FromTheDialog) {
  Start();
  std::vector<std::string> seen;
  OnNextFileDialog([&](QFileDialog& dialog) {
    dialog.selectFile(QStringLiteral("image"));
    AnswerNextBox(QStringLiteral("OK"), [&](const std::string& header) {
      seen.push_back(header);
      AnswerNextBox(QStringLiteral("OK"), [&](const std::string& done) { seen.push_back(done); });
    });
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  ReadButton()->click();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0],
            "*** AT28C256 ***\n\n*** EEPROM auslesen (Intel32-HEX) ***\n\nAnzahl Bytes: 32768 (0x8000)\n\n"
            "EEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel");
  EXPECT_EQ(seen[1], "\nEEPROM gelesen\n");
  EXPECT_EQ(dir.Read("roms/image.hex").substr(0, 17), ":020000040000FA\r\n");
  EXPECT_EQ(session.settings.DataFormat, 3);
}

}  // namespace

}  // namespace zevode
