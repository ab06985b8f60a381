#include "app/ReadCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CompanionWindow.h"
#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "files/HexFormat.h"
#include "ops/ReadChipToFile.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kSaveFilter =
    "*.* Alle Dateien|*.*|*.BIN Binär|*.bin|*.HEX Intel8|*.hex|*.HEX Intel32|*.hex|*.HEX IntelMCS|*.hex|"
    "*.HEX Motorola S1 Exorciser|*.hex|*.HEX Motorola S2 Exormax|*.hex|*.HEX Motorola S3 32Bit|*.hex|"
    "*.HEX MOS Technology|*.hex|*.HEX Tektronix|*.hex||";
const std::string kDemoNotice = "Keine Aktionen des Brenners möglich !\n\nProgramm läuft im Demomodus.";
const std::string kTooBigFor64KbNotice =
    "Die aktuelle Bausteingröße beträgt mehr als 64kB !\nDas ausgewählte Datenformat unterstützt nur 64kB "
    "Daten.\nZum auslesen des Bausteines sind folgende Datei-Formate geeignet:\n\nBinär\nIntel MCS86\nIntel32\n"
    "Motorola S2\nMotorola S3\n\n\n*** Vorgang abgebrochen ! ***";
const Lines kBackToIdle = {"EnableControl 1015 0", "SetStatusText Warte auf Eingaben", "RepaintNow",
                           "DestroyCompanionWindow"};
const std::vector<int> kInputControls = {1002, 1003, 1000, 1001, 1006, 1007, 1010, 1004,
                                         1011, 1012, 1013, 1022, 1009, 1008, 1016, 1005};

Lines Switching(bool on) {
  Lines lines;
  for (int id : kInputControls) {
    if (!on || id != 1008) lines.push_back("EnableControl " + std::to_string(id) + (on ? " 1" : " 0"));
  }
  if (on) lines.push_back("EnableControl 1008 0");  // the selected chip has no protection
  return lines;
}

const char* const kLabels[] = {"(BIN)", "(BIN)", "(Intel8HEX)", "(Intel32-HEX)", "(IntelMCS86-HEX)",
                               "(Motorola Exorciser S1-HEX)", "(Motorola Exormax S2-HEX)",
                               "(Motorola 32Bit S3-HEX)", "(MOS Technology HEX)", "(Tektronix HEX)"};

std::string Header(const std::string& chip, int filterIndex, const std::string& count) {
  return "*** " + chip + " ***\n\n*** EEPROM auslesen " + kLabels[filterIndex - 1] + " ***\n\nAnzahl Bytes: " + count +
         "\n\nEEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";
}

FileDialogResult Chosen(const std::string& path, int filterIndex) {
  FileDialogResult result;
  result.Accepted = true;
  result.Path = path;
  result.FileName = path.substr(path.rfind('/') + 1);
  result.FilterIndex = filterIndex;
  return result;
}

// Pseudo-random bytes with a blank top quarter.
std::string Image(uint32_t size) {
  std::string image(size, '\xFF');
  uint32_t state = 0x2468ACE1;
  for (uint32_t i = 0; i < size - size / 4; ++i) {
    state = state * 1103515245 + 12345;
    image[i] = static_cast<char>(state >> 16);
  }
  return image;
}

// "Auslesen" from the button, as a user starts it: settings file, library
// and the simulated box with a chip built from the selected record.
class ReadCommandTest : public ::testing::Test {
 protected:
  void Start(const std::string& programSettings = "") {
    dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[ZEVode INI-Section]\nDataPath=" + dir.File("roms/") +
                                "\nLastFile=old.bin\n" + programSettings +
                                "\n[Simulator]\nEnabled=1\nChip=auto\nImage=chip.bin\n");
    dir.Write("EEP_LIST.CSV",
              ":Maker;Y\nCHIP32K;DIP28;0;5000;10000;20000;32768;64;0;0;Y\n"
              "CHIP64K;DIP32;0;5000;10000;20000;65536;128;0;0;Y\nCHIP128K;DIP32;0;5000;10000;20000;131072;128;0;0;Y\n");
    dir.Write("chip.bin", Image(32768));
    dialog.OnInitDialog();
    ui.calls.clear();
  }

  void Press(const FileDialogResult& chosen) {
    ui.calls.clear();
    ui.fileDialogs.push_back(chosen);
    dialog.OnButton(ControlId::kReadButton);
  }

  std::string Roms(const std::string& name) const { return dir.File("roms/" + name); }
  std::string ReadRom(const std::string& name) const { return dir.Read("roms/" + name); }
  ProgrammerBox& Box() { return *session.backend.SimulatedBox; }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog dialog{session};
};

TEST_F(ReadCommandTest, TheSaveDialogOffersEveryFormatAndACancelChangesNothing) {
  Start("DataFormat=3\n");
  EXPECT_EQ(SaveFilterString(), kSaveFilter);
  dialog.OnButton(ControlId::kReadButton);
  // Filter DataFormat + 1, the data directory, the current name without its
  // extension and "hex" as the default extension.
  EXPECT_EQ(ui.calls, Lines{"SaveFileDialog " + kSaveFilter + " 4 " + dir.File("roms/") + " old hex"} + kBackToIdle);
  EXPECT_EQ(session.settings.DataFormat, 3);
  EXPECT_EQ(session.settings.LastFileName, "old.bin");
  EXPECT_FALSE(ui.companionExists);
}

TEST_F(ReadCommandTest, ChipsAbove64KbAreRefusedForTheFormatsOf64Kb) {
  Start();
  ::mkdir(dir.File("roms").c_str(), 0755);
  struct Case {
    int device;  // in the list
    const char* chip;
    const char* count;
  };
  const Case chips[] = {{1, "CHIP64K", "65536 (0x10000)"}, {2, "CHIP128K", "131072 (0x20000)"}};
  for (const Case& chip : chips) {
    for (int filter = 1; filter <= 10; ++filter) {
      SCOPED_TRACE(std::string(chip.chip) + " filter " + std::to_string(filter));
      const bool refused = chip.device == 2 && (filter == 3 || filter == 6 || filter == 9 || filter == 10);
      // The rule follows the lists, not the chip of the last command.
      dialog.OnDeviceSelected(chip.device);
      session.device.MemorySize = 32768;
      session.settings.DataFormat = 1;
      ui.answers = {Answer::kCancel};  // the header box, if it comes
      Press(Chosen(Roms("dump.hex"), filter));
      ui.answers.clear();
      if (refused) {
        EXPECT_EQ(ui.calls, (Lines{ui.calls[0], "MessageBox[OK] " + kTooBigFor64KbNotice}));
        EXPECT_EQ(session.settings.DataFormat, 1);
      } else {
        EXPECT_EQ(ui.Notices(), Lines{Header(chip.chip, filter, chip.count)});
        EXPECT_EQ(session.settings.DataFormat, filter == 1 ? 1 : filter - 1);
      }
      EXPECT_FALSE(dir.Exists("roms/dump.hex"));
      EXPECT_FALSE(ui.companionExists);
    }
  }
}

TEST_F(ReadCommandTest, TheFormatDecidesTheExtension) {
  struct Case {
    const char* name;
    const char* chosen;  // as the dialog returns it
    int filter;
    const char* saved;
    int dataFormat;
    bool binary;
  };
  const Case cases[] = {
      {"all files keep the typed name", "dump.rom", 1, "dump.rom", 1, true},
      // Typed "dump": the dialog added its default extension.
      {"all files, the dialog's default extension", "dump.hex", 1, "dump.hex", 1, true},
      {"all files, no extension at all", "dump", 1, "dump", 1, true},
      {"binary with an upper-case extension", "chip.BIN", 2, "chip.bin", 1, true},
      {"binary, typed without extension", "dump.hex", 2, "dump.bin", 1, true},
      {"Intel8 of a text name", "chip.txt", 3, "chip.hex", 2, false},
      {"Tektronix without extension", "image", 10, "image.hex", 9, false},
  };
  Start("FFSave=1\n");
  ::mkdir(dir.File("roms").c_str(), 0755);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(Chosen(Roms(c.chosen), c.filter));
    EXPECT_EQ(ui.Notices().back(), "\nEEPROM gelesen\n");
    const Settings& settings = session.settings;
    EXPECT_EQ(settings.DataFormat, c.dataFormat);
    EXPECT_EQ(settings.LastFilePath, Roms(c.saved));
    EXPECT_EQ(settings.DataPath, dir.File("roms/"));
    EXPECT_EQ(settings.LastFileName, c.saved);
    EXPECT_EQ(ui.texts[ControlId::kFileNameField], c.saved);
    const std::string file = ReadRom(c.saved);
    if (c.binary) {
      EXPECT_TRUE(file == Image(32768));
    } else {
      EXPECT_EQ(file.substr(0, 1), c.dataFormat == 9 ? "/" : ":");
    }
    if (std::string(c.chosen) != c.saved) {
      EXPECT_FALSE(dir.Exists(std::string("roms/") + c.chosen));
    }
    std::remove(Roms(c.saved).c_str());
  }
}

// The dialog asked about the name it returned; the format's extension can
// name another file, which is not replaced without asking.
TEST_F(ReadCommandTest, AnotherExistingFileIsReplacedOnlyWhenConfirmed) {
  Start("FFSave=1\n");
  ::mkdir(dir.File("roms").c_str(), 0755);
  dir.Write("roms/chip.bin", "precious");
  const std::string question = "chip.bin existiert bereits.\nSoll die Datei ersetzt werden ?";

  ui.answers = {Answer::kCancel};
  Press(Chosen(Roms("chip.hex"), 2));
  EXPECT_EQ(ui.calls, (Lines{ui.calls[0], "CreateCompanionWindow 323 113", "MessageBox[OKCancel] " + question} +
                       kBackToIdle));
  EXPECT_EQ(ReadRom("chip.bin"), "precious");
  EXPECT_EQ(session.settings.LastFileName, "old.bin");
  EXPECT_EQ(session.settings.DataFormat, 1);

  Press(Chosen(Roms("chip.hex"), 2));
  EXPECT_EQ(ui.Notices(), (Lines{question, Header("CHIP32K", 2, "32768 (0x8000)"), "\nEEPROM gelesen\n"}));
  EXPECT_TRUE(ReadRom("chip.bin") == Image(32768));
  EXPECT_FALSE(dir.Exists("roms/chip.hex"));
}

TEST_F(ReadCommandTest, TheFrameAroundTheRead) {
  Start();
  ::mkdir(dir.File("roms").c_str(), 0755);
  dir.Write("roms/dump.hex", "precious");
  ui.answers = {Answer::kOk, Answer::kCancel};
  Press(Chosen(Roms("dump.hex"), 4));
  // Replacing confirmed, then Cancel in the header box: no file touched, no
  // further notice, idle again.
  const Lines expected = Lines{ui.calls[0], "CreateCompanionWindow 323 113",
                               "MessageBox[OKCancel] dump.hex existiert bereits.\nSoll die Datei ersetzt werden ?",
                               "SetControlText 1005 dump.hex"} +
                         Switching(false) +
                         Lines{"SetProgressRange 50", "MessageBox[OKCancel] " + Header("CHIP32K", 4, "32768 (0x8000)"),
                               "SetProgressPosition 0"} +
                         Switching(true) + kBackToIdle;
  EXPECT_EQ(ui.calls, expected);
  EXPECT_EQ(ReadRom("dump.hex"), "precious");
  EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
  EXPECT_FALSE(ui.enabled[ControlId::kCancelButton]);
  EXPECT_FALSE(IsBusy(session));
  EXPECT_EQ(session.settings.DataFormat, 3);
  EXPECT_EQ(session.settings.LastFileName, "dump.hex");
}

TEST_F(ReadCommandTest, BusyBeforeTheDialogDemoModeAfterIt) {
  Start();
  // Busy: nothing at all, not even the dialog.
  CreateCompanionWindow(session);
  ui.calls.clear();
  ui.fileDialogs.push_back(Chosen(Roms("dump.hex"), 4));
  dialog.OnButton(ControlId::kReadButton);
  EXPECT_TRUE(ui.calls.empty());
  DestroyCompanionWindow(session);
  ui.fileDialogs.clear();

  // Demo mode: the dialog, the format taken, then the refusal; the file
  // stays the old one and nothing else happens.
  session.DemoMode = true;
  Press(Chosen(Roms("dump.hex"), 4));
  EXPECT_EQ(ui.calls, (Lines{ui.calls[0], "MessageBox[OK] " + kDemoNotice}));
  EXPECT_EQ(session.settings.DataFormat, 3);
  EXPECT_EQ(session.settings.LastFileName, "old.bin");
  EXPECT_FALSE(ui.companionExists);

  // The size rule comes before the Demo mode test.
  dialog.OnDeviceSelected(2);
  Press(Chosen(Roms("dump.hex"), 3));
  EXPECT_EQ(ui.Notices(), Lines{kTooBigFor64KbNotice});
}

// A library gone since start-up: its notice once, the chosen format and
// file are kept as the user chose them, nothing is read.
TEST_F(ReadCommandTest, AChipThatCannotBeLoadedKeepsTheChoiceAndReadsNothing) {
  Start();
  std::remove(dir.File("EEP_LIST.CSV").c_str());
  Press(Chosen(Roms("dump.hex"), 3));
  EXPECT_EQ(ui.calls, (Lines{ui.calls[0], "MessageBox[OK] Kann Bauteilbibliothek nicht öffnen !",
                             "CreateCompanionWindow 323 113", "SetControlText 1005 dump.hex"} +
                       kBackToIdle));
  EXPECT_EQ(session.settings.DataFormat, 2);
  EXPECT_EQ(session.settings.LastFilePath, Roms("dump.hex"));
  EXPECT_FALSE(dir.Exists("roms/dump.hex"));
  EXPECT_FALSE(IsBusy(session));
}

// The simulated chip read into an Intel32 file, with the blank cells left
// out and with them: srec_cat makes the chip's bytes of it.
TEST_F(ReadCommandTest, SrecCatConvertsTheSavedIntel32FileIntoTheChipsBytes) {
  if (std::system("command -v srec_cat >/dev/null 2>&1") != 0) GTEST_SKIP() << "srec_cat is not installed";
  Start();
  ::mkdir(dir.File("roms").c_str(), 0755);
  for (const int ffSave : {0, 1}) {
    SCOPED_TRACE("FFSave " + std::to_string(ffSave));
    session.settings.FFSave = ffSave;
    Press(Chosen(Roms("dump.hex"), 4));
    EXPECT_EQ(ui.Notices().back(), "\nEEPROM gelesen\n");
    ASSERT_EQ(std::system(("srec_cat '" + Roms("dump.hex") + "' -Intel -fill 0xFF 0 32768 -o '" + Roms("out.bin") +
                           "' -binary 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_TRUE(ReadRom("out.bin") == Image(32768));
    // Reading changed nothing in the chip.
    const auto& chip = static_cast<const ModelChip&>(*Box().Chip());
    EXPECT_TRUE(std::string(chip.Contents().begin(), chip.Contents().end()) == Image(32768));
  }
}

}  // namespace

}  // namespace zevode

namespace zevode {
namespace {

// One question about the file that will be written, whatever name was
// typed: the dialog does not ask (it would ask about the typed name), the
// command asks about the name the format gives. A cancel changes nothing.
TEST_F(ReadCommandTest, OneQuestionAboutTheFileThatWillBeWritten) {
  struct Case {
    const char* name;
    const char* typed;
    int filterIndex;
    const char* asked;  // the one question's file
  };
  const Case cases[] = {
      {"typed .bin, saved as Intel HEX", "old.bin", 3, "old.hex"},
      {"typed the existing name itself", "old.hex", 3, "old.hex"},
      {"typed .hex, saved as binary", "old.hex", 2, "old.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("FFSave=1\nDataFormat=4\n");
    ::mkdir(dir.File("roms").c_str(), 0755);
    dir.Write("roms/old.bin", "precious bin");
    dir.Write("roms/old.hex", "precious hex");
    const std::string question = std::string(c.asked) + " existiert bereits.\nSoll die Datei ersetzt werden ?";

    ui.answers = {Answer::kCancel};
    Press(Chosen(Roms(c.typed), c.filterIndex));
    EXPECT_FALSE(ui.lastSaveRequest.ConfirmOverwrite);
    EXPECT_EQ(ui.Notices(), Lines{question});
    EXPECT_EQ(session.settings.DataFormat, 4);
    EXPECT_EQ(session.settings.LastFileName, "old.bin");
    EXPECT_EQ(ReadRom("old.bin"), "precious bin");
    EXPECT_EQ(ReadRom("old.hex"), "precious hex");

    Press(Chosen(Roms(c.typed), c.filterIndex));
    EXPECT_EQ(ui.Notices().front(), question);
    EXPECT_EQ(ui.Notices().back(), "\nEEPROM gelesen\n");
    EXPECT_EQ(session.settings.DataFormat, c.filterIndex - 1);
    EXPECT_EQ(session.settings.LastFileName, c.asked);
    EXPECT_NE(ReadRom(c.asked), c.filterIndex == 2 ? "precious bin" : "precious hex");
  }
}

// In Demo mode the command shows the Demo notice alone, also when the
// selected chip could not be loaded now.
TEST_F(ReadCommandTest, DemoModeShowsOnlyItsNoticeWhenTheChipCannotBeLoaded) {
  Start();
  session.DemoMode = true;
  std::remove(dir.File("EEP_LIST.CSV").c_str());
  Press(Chosen(Roms("dump.hex"), 3));
  EXPECT_EQ(ui.calls, (Lines{ui.calls[0], "MessageBox[OK] " + kDemoNotice}));
  EXPECT_EQ(session.settings.DataFormat, 2);
}

}  // namespace
}  // namespace zevode
