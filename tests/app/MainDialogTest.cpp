#include "app/MainDialog.h"

#include <gtest/gtest.h>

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

TEST_F(MainDialogTest, WindowMarkerFilesGoWithTheWindow) {
  const std::string markers = session.environment.MarkerDirectory;
  {
    MainDialog dialog(session);
    dialog.OnInitDialog();
    EXPECT_TRUE(dir.Exists("markers/ZEVode V1.46.window"));
    EXPECT_FALSE(dir.Exists("markers/ZEVode.window"));  // the template title was given up
    EXPECT_TRUE(WindowMarker::Exists(markers, "ZEVode V1.46"));
    CreateCompanionWindow(session);
    EXPECT_TRUE(dir.Exists(std::string("markers/") + kBusyTitle + ".window"));
    DestroyCompanionWindow(session);
    EXPECT_FALSE(dir.Exists(std::string("markers/") + kBusyTitle + ".window"));
  }
  EXPECT_FALSE(dir.Exists("markers/ZEVode V1.46.window"));
  EXPECT_TRUE(StartAllowed(markers));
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

}  // namespace

}  // namespace zevode
