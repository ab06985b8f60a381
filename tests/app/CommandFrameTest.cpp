#include "app/CommandFrame.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "app/CompanionWindow.h"
#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "base/StatusCode.h"
#include "link/Exchange.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

const std::string kFilter = "*.* Alle Dateien|*.*|*.BIN Binär-Dateien|*.bin|*.HEX Hex-Dateien|*.hex||";
const std::vector<int> kInputControls = {1002, 1003, 1000, 1001, 1006, 1007, 1010, 1004,
                                         1011, 1012, 1013, 1022, 1009, 1008, 1016, 1005};

Lines Disabling() {
  Lines lines;
  for (int id : kInputControls) lines.push_back("EnableControl " + std::to_string(id) + " 0");
  return lines;
}

// Enabling again; "Schreibschutz" follows the selected chip (none listed here).
Lines Enabling() {
  Lines lines;
  for (int id : kInputControls) {
    if (id != 1008) lines.push_back("EnableControl " + std::to_string(id) + " 1");
  }
  lines.push_back("EnableControl 1008 0");
  return lines;
}

const Lines kBackToIdle = {"EnableControl 1015 0", "SetStatusText Warte auf Eingaben", "RepaintNow",
                           "DestroyCompanionWindow"};

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

FileDialogResult Chosen(const std::string& path, const std::string& name, int filterIndex) {
  FileDialogResult result;
  result.Accepted = true;
  result.Path = path;
  result.FileName = name;
  result.FilterIndex = filterIndex;
  return result;
}

class CommandFrameTest : public ::testing::Test {
 protected:
  CommandFrameTest() {
    Settings& settings = session.settings;
    settings.IniPath = dir.File("KORVEX.INI");
    settings.TimeBaseKorr = 85;
    settings.XKoord = 10;
    settings.YKoord = 20;
    settings.ReadFilter = 1;
    settings.DataPath = "/srv/roms/";
    settings.LastFilePath = "/srv/roms/boot.bin";
    settings.LastFileName = "boot.bin";
    dir.Write("EEP_LIST.CSV", ":Maker;Y\nCHIP8K;DIP28;0;5000;1000;0;8192;64;2;2;Y\n");
  }

  // An operation that notes where in the frame it ran and what it found.
  ChipOperation Recording() {
    return [this](Session& s) {
      ui.calls.push_back("Operation");
      ranWhileBusy = IsBusy(session);
      chipSeen = s.device.ChipName;
      commandRunning = s.link.CommandRunning;
      niceDuring = ::getpriority(PRIO_PROCESS, 0);
      s.CancelRequested = 1;  // as after a click on "Abbrechen"
      return kOk;
    };
  }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  bool ranWhileBusy = false;
  bool commandRunning = false;
  std::string chipSeen;
  int niceDuring = 0;
};

TEST_F(CommandFrameTest, StepsInOrderAroundTheOperation) {
  const int before = ::getpriority(PRIO_PROCESS, 0);
  const bool raisePermitted = ::setpriority(PRIO_PROCESS, 0, -10) == 0;
  ::setpriority(PRIO_PROCESS, 0, before);

  RunCommand(session, Recording(), 0);

  EXPECT_EQ(ui.calls,
            (Lines{"CreateCompanionWindow 323 123"} + Disabling() + Lines{"Operation"} + Enabling() + kBackToIdle));
  EXPECT_TRUE(ranWhileBusy);
  EXPECT_TRUE(commandRunning);
  EXPECT_EQ(chipSeen, "CHIP8K");
  EXPECT_EQ(niceDuring, raisePermitted ? -10 : before);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), before);
  EXPECT_EQ(session.CancelRequested, 0);
  EXPECT_FALSE(session.link.CommandRunning);
  EXPECT_FALSE(IsBusy(session));
  EXPECT_EQ(ui.enabled[ControlId::kCancelButton], false);
  EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
}

TEST_F(CommandFrameTest, EndsThatLeaveTheWindowAsItWas) {
  // Demo mode: only the notice, whatever the file state.
  session.DemoMode = true;
  session.settings.LastFileName.clear();
  session.settings.MessageBeap = 1;
  for (int needsFile : {0, 1}) {
    ui.calls.clear();
    RunCommand(session, Recording(), needsFile);
    EXPECT_EQ(ui.calls, (Lines{"Beep", "MessageBox[OK] Keine Aktionen des Brenners möglich !\n\nProgramm läuft im "
                                       "Demomodus."}));
  }

  // Busy: silent.
  session.DemoMode = false;
  CreateCompanionWindow(session);
  ui.calls.clear();
  RunCommand(session, Recording(), 1);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_TRUE(IsBusy(session));
  DestroyCompanionWindow(session);
}

TEST_F(CommandFrameTest, MissingFileOpensTheDialogFirst) {
  session.settings.LastFileName.clear();
  session.CancelRequested = 1;

  // Cancel there ends the command, with the window back to idle.
  RunCommand(session, Recording(), 1);
  EXPECT_EQ(ui.calls, (Lines{"CreateCompanionWindow 323 123", "OpenFileDialog " + kFilter + " 1 /srv/roms/"} +
                       kBackToIdle));
  EXPECT_EQ(session.CancelRequested, 0);
  EXPECT_FALSE(IsBusy(session));

  // A chosen file becomes the current one and the command goes on.
  ui.calls.clear();
  ui.fileDialogs.push_back(Chosen("/srv/images/rom.hex", "rom.hex", 3));
  RunCommand(session, Recording(), 1);
  EXPECT_EQ(ui.calls, (Lines{"CreateCompanionWindow 323 123", "OpenFileDialog " + kFilter + " 1 /srv/roms/",
                              "SetControlText 1005 rom.hex"} +
                       Disabling() + Lines{"Operation"} + Enabling() + kBackToIdle));

  // With a current file no dialog is shown, and needsFile 0 never asks.
  ui.calls.clear();
  RunCommand(session, Recording(), 1);
  session.settings.LastFileName.clear();
  RunCommand(session, Recording(), 0);
  EXPECT_TRUE(ui.CallsStartingWith("OpenFileDialog").empty());
  EXPECT_EQ(ui.CallsStartingWith("Operation").size(), 2u);
}

TEST_F(CommandFrameTest, FailingDeviceLoadEndsAfterItsNotice) {
  struct Case {
    const char* name;
    const char* library;  // none: no library file
    std::string noticeStart;
  };
  const Case cases[] = {
      {"no library", nullptr, "MessageBox[OK] Kann Bauteilbibliothek nicht öffnen !"},
      {"rejected chip entry", ":Maker;Y\nBAD;DIP28;0;0;1000;0;8192;64;2;2;Y\n",
       "MessageBox[OK] Fehler beim lesen der Bibliothek !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.library == nullptr) {
      std::remove(dir.File("EEP_LIST.CSV").c_str());
    } else {
      dir.Write("EEP_LIST.CSV", c.library);
    }
    ui.calls.clear();
    session.CancelRequested = 1;
    RunCommand(session, Recording(), 0);
    ASSERT_EQ(ui.calls.size(), 2 + kBackToIdle.size());
    EXPECT_EQ(ui.calls[0], "CreateCompanionWindow 323 123");
    EXPECT_EQ(ui.calls[1].rfind(c.noticeStart, 0), 0u) << ui.calls[1];
    EXPECT_EQ(Lines(ui.calls.begin() + 2, ui.calls.end()), kBackToIdle);
    EXPECT_EQ(session.CancelRequested, 0);
    EXPECT_FALSE(IsBusy(session));
  }
}

TEST_F(CommandFrameTest, OpenDataFileSetsTheThreeFormsOfThePath) {
  EXPECT_EQ(OpenFilterString(), kFilter);
  struct Case {
    const char* name;
    FileDialogResult chosen;
    std::string dataPath;
    std::string lastFilePath;
    std::string lastFileName;
  };
  const Case cases[] = {
      {"binary filter", Chosen("/home/ana/eproms/boot.bin", "boot.bin", 2), "/home/ana/eproms/",
       "/home/ana/eproms/boot.bin", "boot.bin"},
      // The filter only narrows the list; a name without extension is kept as it is.
      {"hex filter, no extension", Chosen("/data/v1.2/firmware", "firmware", 3), "/data/v1.2/", "/data/v1.2/firmware",
       "firmware"},
      {"several dots", Chosen("/x/rom.v2.HEX", "rom.v2.HEX", 1), "/x/", "/x/rom.v2.HEX", "rom.v2.HEX"},
      {"file in the root", Chosen("/boot.bin", "boot.bin", 1), "/", "/boot.bin", "boot.bin"},
  };
  int readFilter = 2;
  std::string dataPath = "/srv/roms/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.settings.ReadFilter = readFilter;
    ui.calls.clear();
    ui.fileDialogs.push_back(c.chosen);
    EXPECT_EQ(OpenDataFile(session), kOk);
    // The previous choice is the starting point of the next dialog.
    EXPECT_EQ(ui.calls, (Lines{"OpenFileDialog " + kFilter + " " + std::to_string(readFilter) + " " + dataPath,
                               "SetControlText 1005 " + c.lastFileName}));
    EXPECT_EQ(session.settings.ReadFilter, c.chosen.FilterIndex);
    EXPECT_EQ(session.settings.DataPath, c.dataPath);
    EXPECT_EQ(session.settings.LastFilePath, c.lastFilePath);
    EXPECT_EQ(session.settings.LastFileName, c.lastFileName);
    EXPECT_EQ(ui.texts[ControlId::kFileNameField], c.lastFileName);
    readFilter = c.chosen.FilterIndex;
    dataPath = c.dataPath;
  }
}

TEST_F(CommandFrameTest, CancelledOpenDialogChangesNothing) {
  session.settings.ReadFilter = 3;
  EXPECT_EQ(OpenDataFile(session), kFileError);
  EXPECT_EQ(ui.calls, Lines{"OpenFileDialog " + kFilter + " 3 /srv/roms/"});
  EXPECT_EQ(session.settings.ReadFilter, 3);
  EXPECT_EQ(session.settings.DataPath, "/srv/roms/");
  EXPECT_EQ(session.settings.LastFilePath, "/srv/roms/boot.bin");
  EXPECT_EQ(session.settings.LastFileName, "boot.bin");
}

// Linux allows a line end in a file name; stored in the settings it would
// write lines of its own, so such a file is refused with a notice.
TEST_F(CommandFrameTest, AFileNameWithALineEndIsRefused) {
  const FileDialogResult chosen[] = {
      Chosen("/srv/roms/evil\n[Hardware]\nPortAdress=1FF\n.hex", "evil\n[Hardware]\nPortAdress=1FF\n.hex", 3),
      Chosen("/srv/ro\rms/rom.hex", "rom.hex", 3),
  };
  for (const FileDialogResult& c : chosen) {
    SCOPED_TRACE(c.Path);
    ui.calls.clear();
    ui.fileDialogs.push_back(c);
    EXPECT_EQ(OpenDataFile(session), kFileError);
    EXPECT_EQ(ui.calls, (Lines{"OpenFileDialog " + kFilter + " 1 /srv/roms/",
                               "MessageBox[OK] Der Dateiname enthält einen Zeilenumbruch !\n\n"
                               "Bitte die Datei umbenennen."}));
    EXPECT_EQ(session.settings.ReadFilter, 1);
    EXPECT_EQ(session.settings.DataPath, "/srv/roms/");
    EXPECT_EQ(session.settings.LastFilePath, "/srv/roms/boot.bin");
    EXPECT_EQ(session.settings.LastFileName, "boot.bin");
  }
}

// The two handlers of the main window built here.
TEST_F(CommandFrameTest, LeertestAndNeueDateiButtons) {
  MainDialog dialog(session);
  ui.fileDialogs.push_back(Chosen("/srv/new/chip.hex", "chip.hex", 3));
  dialog.OnButton(ControlId::kNewFileButton);
  EXPECT_EQ(session.settings.LastFilePath, "/srv/new/chip.hex");
  EXPECT_EQ(ui.texts[ControlId::kFileNameField], "chip.hex");

  // "Leertest" with nothing behind the link: the frame runs the blank check,
  // which stops at its first time-out with one notice.
  ui.calls.clear();
  session.settings.TimeOut = 10000;
  dialog.OnButton(ControlId::kBlankCheckButton);
  EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
  EXPECT_EQ(ui.calls.front(), "CreateCompanionWindow 323 123");
  EXPECT_EQ(Lines(ui.calls.end() - static_cast<long>(kBackToIdle.size()), ui.calls.end()), kBackToIdle);
  EXPECT_EQ(ui.CallsStartingWith("SetProgressRange"), Lines{"SetProgressRange 50"});  // 8192 bytes
}

}  // namespace

}  // namespace zevode
