#include "app/MainDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "app/CompanionWindow.h"
#include "app/WindowSession.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

class MainDialogTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
};

TEST_F(MainDialogTest, StartUpRunsItsStepsInOrder) {
  dir.Write("KORVEX.INI",
            "[ZEVode INI-Section]\nX-Koord=200\nY-Koord=150\nFFSave=1\nErase=0\nLastFile=rom.bin\n"
            "ManufIndex=1\nDeviceIndex=0\n"
            "[Simulator]\nEnabled=1\n");
  dir.Write("EEP_LIST.CSV", ":Maker A;Y\n:Maker B;Y\nCHIP1;DIP28;0;5000;10000;0;32768;64;3;3;Y\n");
  ui.rect = {0, 0, 470, 320};
  MainDialog dialog(session);
  dialog.OnInitDialog();
  const std::vector<std::string> expected = {
      "SetTitle ZEVode V1.46",
      "PlaceWindow 200 150 470 320",
      "SetCheck 1012 1",
      "SetCheck 1013 1",
      "SetCheck 1022 1",
      "SetCheck 1009 0",
      "SetCheck 1008 1",
      "SetCheck 1016 1",
      "SetControlText 1005 rom.bin",
      "ClearList 1004",
      "AddListItem 1004 Maker A 0",
      "AddListItem 1004 Maker B 0",
      "SelectListItem 1004 1",
      "ClearList 1011",
      "AddListItem 1011 CHIP1 3",
      "SelectListItem 1011 0",
      "EnableControl 1008 1",
      "HideControl 1010",
      "EnableControl 1015 0",
  };
  EXPECT_EQ(ui.calls, expected);
  EXPECT_EQ(dialog.WindowWidth(), 470);
  EXPECT_EQ(dialog.WindowHeight(), 320);
  EXPECT_EQ(session.CancelRequested, 0);
  EXPECT_EQ(session.device.ChipName, "CHIP1");
}

TEST_F(MainDialogTest, DataButtonStaysWhenShowDeviceDataIsSet) {
  dir.Write("KORVEX.INI", "[ZEVode INI-Section]\nShowDeviceData=1\n");
  MainDialog dialog(session);
  dialog.OnInitDialog();
  EXPECT_TRUE(ui.CallsStartingWith("HideControl").empty());
}

TEST_F(MainDialogTest, CheckBoxClickStoresItsFlagAtOnce) {
  MainDialog dialog(session);
  dialog.OnInitDialog();
  struct Case {
    ControlId id;
    int Settings::*flag;
  };
  const Case cases[] = {
      {ControlId::kVerifyBox, &Settings::Verify},     {ControlId::kEraseBox, &Settings::Erase},
      {ControlId::kFFSaveBox, &Settings::FFSave},     {ControlId::kTestChecksumBox, &Settings::TestChecksum},
      {ControlId::kWriteProtectionBox, &Settings::WriteProtection}, {ControlId::kPageWriteBox, &Settings::PageWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToInt(c.id));
    dialog.OnCheckBox(c.id, 0);
    EXPECT_EQ(session.settings.*c.flag, 0);
    dialog.OnCheckBox(c.id, 1);
    EXPECT_EQ(session.settings.*c.flag, 1);
  }
}

TEST_F(MainDialogTest, CancelButtonOnlySetsCancelRequested) {
  MainDialog dialog(session);
  dialog.OnInitDialog();
  ui.calls.clear();
  dialog.OnButton(ControlId::kCancelButton);
  EXPECT_EQ(session.CancelRequested, 1);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(MainDialogTest, CloseSavesTheOuterCornerThenShowsTheSocketNotice) {
  MainDialog dialog(session);
  dialog.OnInitDialog();
  dialog.OnButton(ControlId::kCancelButton);  // no effect on the close
  dialog.OnCheckBox(ControlId::kEraseBox, 0);
  ui.rect = {33, 44, 500, 400};
  ui.calls.clear();
  ui.onMessageBox = [&](const std::string&) {
    // The settings are on disk before the notice is shown.
    EXPECT_NE(dir.Read("KORVEX.INI").find("X-Koord=33\n"), std::string::npos);
  };
  EXPECT_TRUE(dialog.OnClose());
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"Beep", "MessageBox[OK] Baustein jetzt unbedingt\naus dem Sockel nehmen !!!"}));
  const std::string saved = dir.Read("KORVEX.INI");
  EXPECT_NE(saved.find("Y-Koord=44\n"), std::string::npos);
  EXPECT_NE(saved.find("Erase=0\n"), std::string::npos);
}

TEST_F(MainDialogTest, CloseWithoutReminderSavesTheSameAndShowsNoBox) {
  MainDialog dialog(session);
  dialog.OnInitDialog();
  dialog.OnCheckBox(ControlId::kEraseBox, 0);
  ui.rect = {33, 44, 500, 400};
  ui.calls.clear();
  EXPECT_TRUE(dialog.OnClose(false));
  EXPECT_TRUE(ui.calls.empty());
  const std::string saved = dir.Read("KORVEX.INI");
  EXPECT_NE(saved.find("X-Koord=33\n"), std::string::npos);
  EXPECT_NE(saved.find("Y-Koord=44\n"), std::string::npos);
  EXPECT_NE(saved.find("Erase=0\n"), std::string::npos);

  // While an operation runs it is refused like any close.
  CreateCompanionWindow(session);
  dir.Write("KORVEX.INI", "");
  EXPECT_FALSE(dialog.OnClose(false));
  EXPECT_EQ(dir.Read("KORVEX.INI"), "");
  DestroyCompanionWindow(session);
}

TEST_F(MainDialogTest, WindowMarkersGoWithTheWindowAndLeaveNoFile) {
  const std::string markers = session.environment.MarkerDirectory;
  {
    MainDialog dialog(session);
    dialog.OnInitDialog();
    EXPECT_TRUE(WindowMarker::Exists(markers, "ZEVode V1.46"));
    EXPECT_FALSE(WindowMarker::Exists(markers, "ZEVode"));  // the template title was given up
    CreateCompanionWindow(session);
    EXPECT_TRUE(WindowMarker::Exists(markers, kBusyTitle));
    DestroyCompanionWindow(session);
    EXPECT_FALSE(WindowMarker::Exists(markers, kBusyTitle));
  }
  EXPECT_FALSE(WindowMarker::Exists(markers, "ZEVode V1.46"));
  EXPECT_TRUE(StartAllowed(markers));
  EXPECT_TRUE(std::filesystem::is_empty(markers));
}

TEST_F(MainDialogTest, CloseIsIgnoredWhileBusy) {
  MainDialog dialog(session);
  dialog.OnInitDialog();
  CreateCompanionWindow(session);
  ui.calls.clear();
  EXPECT_FALSE(dialog.OnClose());
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_FALSE(dir.Exists("KORVEX.INI"));
  DestroyCompanionWindow(session);
  EXPECT_TRUE(dialog.OnClose());
}

// What lies where a marker file would go: the marker directory is a file, a
// directory has the marker's name, or an unreadable file left by an earlier
// run as another user (only unreadable to a user who is not root).
std::vector<std::pair<const char*, std::function<void(const std::string&)>>> MarkerLeftovers() {
  return {
      {"marker directory is a file",
       [](const std::string& markers) {
         std::filesystem::remove_all(markers);
         std::ofstream(markers.substr(0, markers.size() - 1)) << "x";
       }},
      {"directory of the marker's name",
       [](const std::string& markers) { std::filesystem::create_directories(markers + "KorvexDevil.window"); }},
      {"unreadable leftover",
       [](const std::string& markers) {
         std::ofstream(markers + "KorvexDevil.window") << "";
         ::chmod((markers + "KorvexDevil.window").c_str(), 0);
       }},
  };
}

TEST_F(MainDialogTest, BusyIsKnownWhenNoMarkerFileCanBeMade) {
  for (const auto& [name, leave] : MarkerLeftovers()) {
    SCOPED_TRACE(name);
    TempDir here;
    ScriptedUi window;
    WindowSession busy{window, here.MakeEnvironment()};
    MainDialog dialog(busy);
    dialog.OnInitDialog();
    leave(busy.environment.MarkerDirectory);
    CreateCompanionWindow(busy);
    window.calls.clear();
    // A close request in the middle of an operation is ignored.
    EXPECT_TRUE(IsBusy(busy));
    EXPECT_FALSE(dialog.OnClose());
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(here.Exists("KORVEX.INI"));
    DestroyCompanionWindow(busy);
    EXPECT_FALSE(IsBusy(busy));
  }
}

TEST_F(MainDialogTest, ASecondStartIsRefusedWhenNoMarkerFileCanBeMade) {
  for (const auto& [name, leave] : MarkerLeftovers()) {
    SCOPED_TRACE(name);
    TempDir here;
    const Environment environment = here.MakeEnvironment();
    leave(environment.MarkerDirectory);
    int toParent[2];
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
      // The first instance, in the middle of an operation.
      ScriptedUi window;
      WindowSession running{window, environment};
      CreateCompanionWindow(running);
      (void)!::write(toParent[1], "1", 1);
      ::pause();
      ::_exit(0);
    }
    char ready = 0;
    ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
    EXPECT_FALSE(StartAllowed(environment.MarkerDirectory));
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_TRUE(StartAllowed(environment.MarkerDirectory));
    ::close(toParent[0]);
    ::close(toParent[1]);
  }
}

// A settings file written on Windows: the name shows in UTF-8 and goes back
// to the file byte for byte.
TEST_F(MainDialogTest, AWindowsFileNameIsShownAsMeantAndWrittenBackAsRead) {
  dir.Write("KORVEX.INI", "[Hardware]\r\nMessageBeap=0\r\n[ZEVode INI-Section]\r\nDataPath=/daten/\r\n"
                          "LastFile=Z\xE4hler.bin\r\n");
  MainDialog dialog(session);
  dialog.OnInitDialog();
  EXPECT_EQ(ui.texts[ControlId::kFileNameField], "Z\xC3\xA4hler.bin");
  EXPECT_EQ(session.settings.LastFilePath, "/daten/Z\xE4hler.bin");
  EXPECT_TRUE(dialog.OnClose());
  EXPECT_NE(dir.Read("KORVEX.INI").find("\r\nDataPath=/daten/\r\nLastFile=Z\xE4hler.bin\r\n"), std::string::npos);
}

TEST_F(MainDialogTest, WithoutCloseSequenceNothingIsWritten) {
  // Escape ends the run without the close sequence: nothing reaches the file.
  {
    MainDialog dialog(session);
    dialog.OnInitDialog();
    dialog.OnCheckBox(ControlId::kEraseBox, 0);
  }
  EXPECT_FALSE(dir.Exists("KORVEX.INI"));
}

TEST_F(MainDialogTest, PlacementKeepsThePositionBeforeMinimiseOrMaximise) {
  dir.Write("KORVEX.INI", "[ZEVode INI-Section]\nX-Koord=100\nY-Koord=50\n");
  ui.rect = {0, 0, 470, 320};
  MainDialog dialog(session);
  dialog.OnInitDialog();
  dialog.OnMove(104, 73);  // the placement's own move notification
  dialog.OnMove(300, 200);
  EXPECT_EQ(session.settings.XKoord, 300);
  dialog.OnMove(-32000, -32000);  // the system parks a minimised window
  dialog.OnSize(MainDialog::SizeKind::kMinimised);
  EXPECT_EQ(session.settings.XKoord, 300);
  EXPECT_EQ(session.settings.YKoord, 200);

  dialog.OnMove(0, 0);  // maximised
  ui.calls.clear();
  dialog.OnSize(MainDialog::SizeKind::kMaximised);
  EXPECT_EQ(ui.calls, std::vector<std::string>{"PlaceWindow 300 200 470 320"});
  EXPECT_EQ(session.settings.XKoord, 300);
  dialog.OnSize(MainDialog::SizeKind::kRestored);
  EXPECT_EQ(session.settings.XKoord, 300);
}

TEST_F(MainDialogTest, SingleInstanceRuleLooksForTheBusyMarkerAndTheBareTitle) {
  const std::string markers = session.environment.MarkerDirectory;
  EXPECT_TRUE(StartAllowed(markers));
  {
    // A window still titled exactly "ZEVode" (before its title is set) refuses.
    MainDialog starting(session);
    EXPECT_FALSE(StartAllowed(markers));
    // Once titled "ZEVode V1.46" it does not.
    starting.OnInitDialog();
    EXPECT_TRUE(StartAllowed(markers));
    CreateCompanionWindow(session);
    EXPECT_FALSE(StartAllowed(markers));
    EXPECT_TRUE(IsBusy(session));
    DestroyCompanionWindow(session);
    EXPECT_FALSE(IsBusy(session));
  }
  EXPECT_TRUE(StartAllowed(markers));
}

TEST_F(MainDialogTest, CompanionWindowSitsBesideTheMainWindow) {
  session.settings.XKoord = 10;
  session.settings.YKoord = 20;
  CreateCompanionWindow(session);
  DestroyCompanionWindow(session);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"CreateCompanionWindow 323 123", "DestroyCompanionWindow"}));
}

// A dropped file is taken as "Neue Datei" takes a chosen one, with the
// same refusal of a line end in its name, and never while an operation runs.
TEST_F(MainDialogTest, ADroppedFileBecomesTheDataFile) {
  struct Case {
    const char* name;
    std::string path;
    bool busy;
    std::string lastFileName;  // afterwards
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"taken", dir.File("new.hex"), false, "new.hex", {}},
      {"a line end in the name", dir.File("new\n.hex"), false, "old.bin",
       {"Der Dateiname enthält einen Zeilenumbruch !\n\nBitte die Datei umbenennen."}},
      {"while an operation runs", dir.File("new.hex"), true, "old.bin", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainDialog dialog(session);
    session.settings.LastFilePath = dir.File("old.bin");
    session.settings.LastFileName = "old.bin";
    session.CompanionWindowOpen = c.busy;
    ui.calls.clear();
    dialog.OnFileDropped(c.path);
    EXPECT_EQ(session.settings.LastFileName, c.lastFileName);
    EXPECT_EQ(ui.Notices(), c.notices);
    if (c.lastFileName == "new.hex") {
      EXPECT_EQ(session.settings.LastFilePath, dir.File("new.hex"));
      EXPECT_EQ(ui.calls, (std::vector<std::string>{"SetControlText 1005 new.hex"}));
    }
  }
  session.CompanionWindowOpen = false;
}

}  // namespace

}  // namespace zevode
