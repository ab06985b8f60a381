#include "app/RecentDataFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Paths = std::vector<std::string>;

FileDialogResult Chosen(const std::string& path, const std::string& name, int filterIndex) {
  FileDialogResult result;
  result.Accepted = true;
  result.Path = path;
  result.FileName = name;
  result.FilterIndex = filterIndex;
  return result;
}

std::vector<std::string> Names(const std::vector<RecentDataFile>& files) {
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const RecentDataFile& file : files) names.push_back(file.DisplayName);
  return names;
}

class RecentDataFilesTest : public ::testing::Test {
 protected:
  RecentDataFilesTest() {
    for (const char* name : {"a.bin", "b.hex", "c.bin", "d.bin", "e.hex"}) dir.Write(name, "data");
    session.settings.ReadFilter = 2;
    session.settings.DataPath = dir.Path();
    session.settings.LastFilePath = dir.File("old.bin");
    session.settings.LastFileName = "old.bin";
  }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog dialog{session};
};

// "Neue Datei", a drop and a recent file all put the file at the head of
// the list, once; the fifth pushes out the oldest.
TEST_F(RecentDataFilesTest, EveryWayOfChoosingHeadsTheList) {
  enum class How { kNewFile, kDrop, kRecent };
  struct Step {
    How how;
    const char* name;
    Paths after;
  };
  const Step steps[] = {
      {How::kNewFile, "a.bin", {"a.bin"}},
      {How::kDrop, "b.hex", {"b.hex", "a.bin"}},
      {How::kNewFile, "c.bin", {"c.bin", "b.hex", "a.bin"}},
      {How::kRecent, "a.bin", {"a.bin", "c.bin", "b.hex"}},
      {How::kDrop, "a.bin", {"a.bin", "c.bin", "b.hex"}},
      {How::kNewFile, "d.bin", {"d.bin", "a.bin", "c.bin", "b.hex"}},
      {How::kDrop, "e.hex", {"e.hex", "d.bin", "a.bin", "c.bin"}},
      {How::kRecent, "c.bin", {"c.bin", "e.hex", "d.bin", "a.bin"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const std::string path = dir.File(step.name);
    switch (step.how) {
      case How::kNewFile:
        ui.fileDialogs.push_back(Chosen(path, step.name, 2));
        dialog.OnButton(ControlId::kNewFileButton);
        break;
      case How::kDrop:
        dialog.OnFileDropped(path);
        break;
      case How::kRecent:
        dialog.OnRecentFileChosen(path);
        break;
    }
    Paths expected;
    for (const std::string& name : step.after) expected.push_back(dir.File(name));
    EXPECT_EQ(session.settings.RecentFiles, expected);
    EXPECT_EQ(Names(dialog.RecentFiles()), step.after);
    EXPECT_EQ(session.settings.LastFileName, step.name);
  }
}

// A recent file becomes the data file exactly as "Neue Datei" makes the same
// file with the dialog's filter unchanged.
TEST_F(RecentDataFilesTest, ARecentFileBecomesTheDataFileAsNeueDateiMakesIt) {
  ::mkdir(dir.File("sub").c_str(), 0755);
  dir.Write("sub/rom.hex", ":00000001FF\n");
  const std::string path = dir.File("sub/rom.hex");
  ui.fileDialogs.push_back(Chosen(path, "rom.hex", 2));
  dialog.OnButton(ControlId::kNewFileButton);
  const Settings byDialog = session.settings;
  const std::vector<std::string> dialogCalls = ui.CallsStartingWith("SetControlText");

  session.settings.LastFilePath = dir.File("old.bin");
  session.settings.LastFileName = "old.bin";
  session.settings.DataPath = "/elsewhere/";
  ui.calls.clear();
  dialog.OnRecentFileChosen(path);
  EXPECT_EQ(session.settings.LastFilePath, path);
  EXPECT_EQ(session.settings.LastFileName, "rom.hex");
  EXPECT_EQ(session.settings.DataPath, dir.File("sub/"));
  EXPECT_EQ(session.settings.ReadFilter, 2);
  EXPECT_EQ(session.settings.LastFilePath, byDialog.LastFilePath);
  EXPECT_EQ(session.settings.LastFileName, byDialog.LastFileName);
  EXPECT_EQ(session.settings.DataPath, byDialog.DataPath);
  EXPECT_EQ(session.settings.RecentFiles, byDialog.RecentFiles);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"SetControlText 1005 rom.hex"}));
  EXPECT_EQ(ui.calls, dialogCalls);
}

// Nothing changes while an operation runs; a file gone since the menu was
// offered only leaves the list.
TEST_F(RecentDataFilesTest, ARecentFileIsRefusedWhileBusyOrWhenGone) {
  struct Case {
    const char* name;
    bool busy;
    std::string chosen;
    Paths listAfter;
  };
  const Case cases[] = {
      {"while an operation runs", true, "b.hex", {"a.bin", "b.hex", "gone.bin"}},
      {"a file gone since", false, "gone.bin", {"a.bin", "b.hex"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.settings.RecentFiles = {dir.File("a.bin"), dir.File("b.hex"), dir.File("gone.bin")};
    session.CompanionWindowOpen = c.busy;
    ui.calls.clear();
    dialog.OnRecentFileChosen(dir.File(c.chosen));
    Paths expected;
    for (const std::string& name : c.listAfter) expected.push_back(dir.File(name));
    EXPECT_EQ(session.settings.RecentFiles, expected);
    EXPECT_EQ(session.settings.LastFilePath, dir.File("old.bin"));
    EXPECT_EQ(session.settings.LastFileName, "old.bin");
    EXPECT_EQ(session.settings.DataPath, dir.Path());
    EXPECT_TRUE(ui.calls.empty());
  }
  session.CompanionWindowOpen = false;
}

// What is offered: files that still exist, by name as the window shows
// names; a missing file or a directory under an old name leaves the list.
TEST_F(RecentDataFilesTest, OnlyFilesThatStillExistAreOffered) {
  ::mkdir(dir.File("now-a-directory.bin").c_str(), 0755);
  dir.Write("r\xE4ume & co.bin", "data");
  session.settings.RecentFiles = {dir.File("gone.bin"), dir.File("a.bin"), dir.File("now-a-directory.bin"),
                                  dir.File("r\xE4ume & co.bin")};
  const std::vector<RecentDataFile> offered = dialog.RecentFiles();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].Path, dir.File("a.bin"));
  EXPECT_EQ(offered[0].DisplayName, "a.bin");
  EXPECT_EQ(offered[1].Path, dir.File("r\xE4ume & co.bin"));
  EXPECT_EQ(offered[1].DisplayName, "r\xC3\xA4ume & co.bin");
  EXPECT_EQ(session.settings.RecentFiles, (Paths{dir.File("a.bin"), dir.File("r\xE4ume & co.bin")}));
  EXPECT_TRUE(ui.calls.empty());
}

// A name with a line end is refused with the drop's notice and never
// enters the list (the settings file could not hold it).
TEST_F(RecentDataFilesTest, ANameWithALineEndNeverEntersTheList) {
  session.settings.RecentFiles = {dir.File("a.bin")};
  ui.fileDialogs.push_back(Chosen(dir.File("x\n.bin"), "x\n.bin", 1));
  dialog.OnButton(ControlId::kNewFileButton);
  dialog.OnFileDropped(dir.File("y\r.bin"));
  EXPECT_EQ(ui.Notices(), (std::vector<std::string>{
                              "Der Dateiname enthält einen Zeilenumbruch !\n\nBitte die Datei umbenennen.",
                              "Der Dateiname enthält einen Zeilenumbruch !\n\nBitte die Datei umbenennen.",
                          }));
  EXPECT_EQ(session.settings.RecentFiles, (Paths{dir.File("a.bin")}));
}

// The list lasts from one run to the next: written when the window closes,
// read when it starts.
TEST_F(RecentDataFilesTest, TheListIsSavedAtCloseAndReadAtStart) {
  dir.Write("KORVEX.INI", "[Simulator]\nEnabled=1\n");
  dialog.OnInitDialog();
  EXPECT_TRUE(session.settings.RecentFiles.empty());
  dialog.OnFileDropped(dir.File("a.bin"));
  dialog.OnFileDropped(dir.File("b.hex"));
  ASSERT_TRUE(dialog.OnClose(false));
  const std::string saved = dir.Read("KORVEX.INI");
  EXPECT_TRUE(saved.ends_with("LastFile=b.hex\n\n[Zuletzt]\nDatei1=" + dir.File("b.hex") + "\nDatei2=" +
                              dir.File("a.bin") + "\n"))
      << saved;

  ScriptedUi nextUi;
  WindowSession next{nextUi, dir.MakeEnvironment()};
  MainDialog nextDialog{next};
  nextDialog.OnInitDialog();
  EXPECT_EQ(Names(nextDialog.RecentFiles()), (std::vector<std::string>{"b.hex", "a.bin"}));
  EXPECT_EQ(next.settings.LastFilePath, dir.File("b.hex"));
}

}  // namespace

}  // namespace zevode
