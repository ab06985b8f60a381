#include "app/ProgramCommand.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "base/Format.h"
#include "session/Notices.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

// "Brennen" from the button, as a user starts it: settings file, library,
// the simulated box with a chip built from the selected record, a data file.
class ProgramCommandTest : public ::testing::Test {
 protected:
  void Start(const std::string& programSection, const std::string& simulator = "") {
    dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nChip=auto\nImage=chip.bin\n" +
                                simulator + "[ZEVode INI-Section]\nDataPath=" + dir.Path() + "\n" + programSection);
    dir.Write("EEP_LIST.CSV", ":Atmel;Y\nAT28C256;DIP28;0;5000;10000;20000;32768;64;3;3;Y\n");
    dialog.OnInitDialog();
    ui.calls.clear();
  }
  ProgrammerBox& Box() { return *session.backend.SimulatedBox; }
  ModelChip& Chip() { return static_cast<ModelChip&>(*Box().Chip()); }

  static std::string Data() {
    std::string data(200, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13 + 7);
    return data;
  }

  void ExpectIdleWindow() {
    EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
    EXPECT_FALSE(ui.enabled[ControlId::kCancelButton]);
    EXPECT_FALSE(ui.companionExists);
    EXPECT_EQ(session.CancelRequested, 0);
  }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog dialog{session};
};

const std::string kHeader =
    "*** AT28C256 ***\n\n*** EEPROM programmieren (BIN) ***\n\nAnzahl Bytes: 200 (0xC8)\n\n"
    "Höchste Adresse: 199 (0xC7)\n\nEEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";

TEST_F(ProgramCommandTest, ProgramsTheChosenFileAndTheChipImageHoldsIt) {
  dir.Write("rom.bin", Data());
  Start("LastFile=rom.bin\nPageWrite=1\n");
  dialog.OnButton(ControlId::kProgramButton);

  // "Baustein prüfen" is on by default: the verify follows without a header.
  EXPECT_EQ(ui.Notices(), (Lines{kHeader, "Keine Fehler beim Prüfen !"}));
  EXPECT_EQ(ui.CallsStartingWith("CreateCompanionWindow").size(), 1u);
  // Written while the window was locked, then everything put back.
  EXPECT_EQ(ui.CallsStartingWith("EnableControl 1002"), (Lines{"EnableControl 1002 0", "EnableControl 1002 1"}));
  ExpectIdleWindow();
  const std::string image = dir.Read("chip.bin");
  ASSERT_EQ(image.size(), 32768u);
  EXPECT_EQ(image.substr(0, 200), Data());
  EXPECT_EQ(image.substr(200, 56), std::string(56, '\xFF'));  // the rest of the last page
  EXPECT_EQ(image.substr(256), std::string(32768 - 256, '\xFF'));
  EXPECT_TRUE(Chip().Violations().empty());
  EXPECT_FALSE(Chip().Supplied());
}

// "Baustein prüfen" on: a run that ended with 0 is followed at once by the
// verify against the same file, without a header box of its own; a run that
// did not is not verified.
TEST_F(ProgramCommandTest, TheVerifyFollowsOnlyASuccessfulRun) {
  const std::string question =
      "Maximale Programmierzeit überschritten \nan Adresse 0x000000\n\nEventuell PAGEWRITE und SCHREIBSCHUTZ\n"
      "deaktivieren und noch einmal versuchen !!";
  struct Case {
    const char* name;
    std::string programSection;
    std::string simulator;
    std::deque<Answer> answers;
    Lines notices;
  };
  const Case cases[] = {
      {"programmed, verified", "Verify=1\n", "", {}, {kHeader, "Keine Fehler beim Prüfen !"}},
      {"programmed, Verify off", "Verify=0\n", "", {}, {kHeader}},
      {"never completes, not verified", "Verify=1\n", "Fault=never-completes\n", {Answer::kOk, Answer::kCancel},
       {kHeader, question, "Programmierung abgebrochen !"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("rom.bin", Data());
    dir.Write("chip.bin", std::string(32768, '\xFF'));
    Start("LastFile=rom.bin\nPageWrite=1\nErase=0\nWriteProtection=0\n" + c.programSection, c.simulator);
    ui.answers = c.answers;
    dialog.OnButton(ControlId::kProgramButton);
    EXPECT_EQ(ui.Notices(), c.notices);
    EXPECT_EQ(ui.CallsStartingWith("MessageBox[OKCancel]").size(), 1u);
    ExpectIdleWindow();
  }
}

// This programmer never raises the programming voltage for programming: a
// 27C EPROM is refused before anything is sent, with the verify on or off,
// where it would take none of the file (and pass with the verify off).
TEST_F(ProgramCommandTest, AHighVoltageEpromIsRefusedUpFront) {
  for (const char* verify : {"1", "0"}) {
    SCOPED_TRACE(verify);
    dir.Write("rom.bin", Data());
    dir.Write("chip.bin", std::string(100, '\x5A'));
    dir.Write("EEP_LIST.CSV", ":Winbond;Y\nW27C512;DIP28;14000;5000;100;100000;65536;1;0;0;Y\n");
    dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nChip=W27C512\nImage=chip.bin\n"
                            "[ZEVode INI-Section]\nDataPath=" + dir.Path() + "\nLastFile=rom.bin\nVerify=" + verify +
                            "\nErase=1\n");
    dialog.OnInitDialog();
    ui.calls.clear();
    ui.answers = {Answer::kOk, Answer::kCancel};
    dialog.OnButton(ControlId::kProgramButton);
    EXPECT_EQ(ui.Notices(), (Lines{"W27C512 wird mit hoher Programmierspannung gebrannt,\ndie dieses "
                                   "Programmiergerät nicht anlegt !\n\nAuslesen, Leertest, Prüfen und Löschen gehen."}));
    EXPECT_EQ(dir.Read("chip.bin"), std::string(100, '\x5A'));  // never powered: not even erased
    ExpectIdleWindow();
  }
}

// The identity check before "Brennen" (and its erase), with IdCheck=1: an
// SST chip in the socket where an Atmel one is selected. "Abbrechen" leaves
// it as it was: neither erased nor written. Without IdCheck the window asks
// nothing.
TEST_F(ProgramCommandTest, TheIdentityCheckAsksBeforeAnotherChipIsWritten) {
  const std::string header =
      "*** AT29C010A ***\n\n*** EEPROM programmieren (BIN) ***\n\nAnzahl Bytes: 200 (0xC8)\n\n"
      "Höchste Adresse: 199 (0xC7)\n\nEEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";
  const std::string question =
      "Kennung BF 07 gefunden (SST SST29EE010),\nerwartet 1F D5 (Atmel AT29C010A);\ntrotzdem brennen ?";
  const std::string untouched(131072, '\xCC');
  struct Case {
    const char* name;
    std::string chip;
    std::string idCheck;
    std::deque<Answer> answers;
    Lines notices;
    bool written;
  };
  const Case cases[] = {
      {"another chip, Abbrechen", "SST29EE010", "IdCheck=1\n", {Answer::kCancel}, {question}, false},
      {"another chip, OK", "SST29EE010", "IdCheck=1\n", {Answer::kOk}, {question, header, "Keine Fehler beim Prüfen !"},
       true},
      {"the chip selected", "auto", "IdCheck=1\n", {}, {header, "Keine Fehler beim Prüfen !"}, true},
      {"another chip, IdCheck not set", "SST29EE010", "", {}, {header, "Keine Fehler beim Prüfen !"}, true},
      {"another chip, IdCheck=0", "SST29EE010", "IdCheck=0\n", {}, {header, "Keine Fehler beim Prüfen !"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("rom.bin", Data());
    dir.Write("chip.bin", untouched);
    dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nChip=" + c.chip +
                                "\nImage=chip.bin\n[ZEVode INI-Section]\nDataPath=" + dir.Path() +
                                "\nLastFile=rom.bin\nErase=1\n" + c.idCheck);
    dir.Write("EEP_LIST.CSV", ":Atmel;Y\nAT29C010A;DIP32;0;5000;10000;20000;131072;128;3;3;Y\n");
    dialog.OnInitDialog();
    ui.calls.clear();
    ui.answers = c.answers;

    dialog.OnButton(ControlId::kProgramButton);

    EXPECT_EQ(ui.Notices(), c.notices);
    ExpectIdleWindow();
    const std::string image = dir.Read("chip.bin");
    if (c.written) {
      EXPECT_EQ(image.substr(0, 200), Data());
      continue;
    }
    // Neither erased (0xFF) nor written: the image is kept whenever the
    // supply goes off, and the identity read switched it off last.
    EXPECT_TRUE(image == untouched);
    EXPECT_FALSE(Chip().Supplied());
    EXPECT_FALSE(Chip().InIdMode());
    EXPECT_TRUE(Chip().Violations().empty());
  }
}

TEST_F(ProgramCommandTest, WithoutAFileTheOpenDialogComesFirst) {
  dir.Write("rom.bin", Data());
  Start("LastFile=\n");
  ASSERT_TRUE(session.settings.LastFileName.empty());

  // Cancelled: no notice, the window back to idle.
  dialog.OnButton(ControlId::kProgramButton);
  EXPECT_EQ(ui.CallsStartingWith("OpenFileDialog").size(), 1u);
  EXPECT_TRUE(ui.Notices().empty());
  EXPECT_TRUE(ui.CallsStartingWith("EnableControl 1002").empty());  // never locked
  ExpectIdleWindow();

  // Chosen: that file is programmed.
  FileDialogResult chosen;
  chosen.Accepted = true;
  chosen.Path = dir.File("rom.bin");
  chosen.FileName = "rom.bin";
  ui.fileDialogs.push_back(chosen);
  ui.calls.clear();
  dialog.OnButton(ControlId::kProgramButton);
  EXPECT_EQ(ui.Notices(), (Lines{kHeader, "Keine Fehler beim Prüfen !"}));
  EXPECT_EQ(session.settings.LastFileName, "rom.bin");
  EXPECT_EQ(dir.Read("chip.bin").substr(0, 200), Data());
  ExpectIdleWindow();
}

TEST_F(ProgramCommandTest, DemoModeRefusesWithItsNoticeOnly) {
  dir.Write("rom.bin", Data());
  Start("LastFile=rom.bin\n");
  session.DemoMode = true;
  dialog.OnButton(ControlId::kProgramButton);
  EXPECT_EQ(ui.calls, Lines{std::string("MessageBox[OK] ") + kDemoModeNotice});
  EXPECT_FALSE(dir.Exists("chip.bin"));
}

TEST_F(ProgramCommandTest, CancelInTheHeaderEndsTheCommandWithTheChipUnpowered) {
  dir.Write("rom.bin", Data());
  Start("LastFile=rom.bin\nVerify=1\n");
  ui.answers = {Answer::kCancel};
  dialog.OnButton(ControlId::kProgramButton);
  EXPECT_EQ(ui.Notices(), Lines{kHeader});
  EXPECT_FALSE(dir.Exists("chip.bin"));  // the supply never came on, so it was never switched off
  ExpectIdleWindow();
}

}  // namespace

}  // namespace zevode
