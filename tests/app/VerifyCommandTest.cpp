#include "app/VerifyCommand.h"

#include <gtest/gtest.h>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "base/Format.h"
#include "ops/VerifyAgainstFile.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

// "Prüfen" from the button, as a user starts it: settings file, library,
// simulated box with a chip built from the selected record, whose contents
// come from its image file.
class VerifyCommandTest : public ::testing::Test {
 protected:
  static std::string Pattern() {
    std::string bytes(32768, '\0');
    for (size_t a = 0; a < bytes.size(); ++a) bytes[a] = static_cast<char>((a * 13) ^ (a >> 8) ^ 0xA5);
    return bytes;
  }

  void Start(const std::string& image) {
    dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nChip=auto\nImage=chip.bin\n");
    dir.Write("EEP_LIST.CSV", ":Atmel;Y\nAT28C256;DIP28;0;5000;10000;20000;32768;64;3;3;Y\n");
    dir.Write("chip.bin", image);
    dir.Write("rom.bin", Pattern());
    dialog.OnInitDialog();
    ui.calls.clear();
  }

  void UseRom() {
    session.settings.LastFilePath = dir.File("rom.bin");
    session.settings.LastFileName = "rom.bin";
  }

  ProgrammerBox& Box() { return *session.backend.SimulatedBox; }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog dialog{session};
};

const std::string kHeader =
    "*** AT28C256 ***\n\n*** EEPROM prüfen (BIN) ***\n\nAnzahl Bytes: 32768 (0x8000)\n\n"
    "Höchste Adresse: 32767 (0x7FFF)\n\nEEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";

TEST_F(VerifyCommandTest, ChipThatHoldsTheFileHasNoErrors) {
  Start(Pattern());
  UseRom();
  dialog.OnButton(ControlId::kVerifyButton);
  EXPECT_EQ(ui.Notices(), (Lines{kHeader, "Keine Fehler beim Prüfen !"}));
  EXPECT_EQ(ui.calls.front().rfind("CreateCompanionWindow", 0), 0u);
  EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
  EXPECT_FALSE(ui.enabled[ControlId::kCancelButton]);
  EXPECT_FALSE(ui.companionExists);
  EXPECT_EQ(Box().VccLevel(), 0);
  // Reading changed nothing: the image written back at power-off is the same.
  EXPECT_EQ(dir.Read("chip.bin"), Pattern());
}

TEST_F(VerifyCommandTest, ChangedByteInTheImageShowsExactlyItsAddress) {
  std::string image = Pattern();
  image[0x1234] = static_cast<char>(image[0x1234] ^ 0x40);
  Start(image);
  UseRom();
  dialog.OnButton(ControlId::kVerifyButton);
  const std::string difference =
      Formatted("Verifyfehler an Adresse 0x00001234\nHEX-Zeile 00000000\nByte 0x%02X\nGelesen 0x%02X",
                static_cast<uint8_t>(Pattern()[0x1234]), static_cast<uint8_t>(image[0x1234]));
  EXPECT_EQ(ui.Notices(), (Lines{kHeader, difference}));
  EXPECT_EQ(ui.CallsStartingWith("MessageBox[RetryAllCancel]"), Lines{"MessageBox[RetryAllCancel] " + difference});
  EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
}

// "Alle" in the first difference box: no box for the other differences, the
// report in one box of its own, the socket powered down.
TEST_F(VerifyCommandTest, AllInADifferenceBoxGoesOnToTheReport) {
  std::string image = Pattern();
  for (const size_t address : {0x100, 0x101, 0x2000}) image[address] = '\0';
  Start(image);
  UseRom();
  ui.answers = {Answer::kOk, Answer::kAll};
  dialog.OnButton(ControlId::kVerifyButton);
  const std::string difference =
      Formatted("Verifyfehler an Adresse 0x00000100\nHEX-Zeile 00000000\nByte 0x%02X\nGelesen 0x00",
                static_cast<uint8_t>(Pattern()[0x100]));
  EXPECT_EQ(ui.Notices(), (Lines{kHeader, difference,
                                 "Unterschiede: 3 von 32768 Bytes\n  0x000100-0x000101 (2 Bytes)\n  0x002000\n"
                                 "Vermutliche Ursache: Nur Bits, die in der Datei 1 sind, lesen 0: Bits lassen sich "
                                 "nicht auf 1 setzen."}));
  EXPECT_EQ(ui.CallsStartingWith("MessageBox[RetryAllCancel]").size(), 1u);
  EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
  EXPECT_EQ(Box().VccLevel(), 0);
}

TEST_F(VerifyCommandTest, WithoutACurrentFileTheOpenDialogComesFirst) {
  Start(Pattern());
  session.settings.LastFileName.clear();
  FileDialogResult chosen;
  chosen.Accepted = true;
  chosen.Path = dir.File("rom.bin");
  chosen.FileName = "rom.bin";
  chosen.FilterIndex = 2;
  ui.fileDialogs.push_back(chosen);
  dialog.OnButton(ControlId::kVerifyButton);
  EXPECT_EQ(session.settings.LastFileName, "rom.bin");
  EXPECT_EQ(ui.Notices(), (Lines{kHeader, "Keine Fehler beim Prüfen !"}));

  // Cancel in the dialog: no verify, the window back to idle.
  session.settings.LastFileName.clear();
  ui.calls.clear();
  dialog.OnButton(ControlId::kVerifyButton);
  EXPECT_TRUE(ui.Notices().empty());
  EXPECT_EQ(ui.calls.back(), "DestroyCompanionWindow");
}

}  // namespace

}  // namespace zevode
