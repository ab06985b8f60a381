#include "app/DeviceSelection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/WindowSession.h"
#include "base/StatusCode.h"
#include "devices/DeviceLibrary.h"
#include "support/ChildProcess.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

constexpr ControlId kManufacturers = ControlId::kManufacturerList;
constexpr ControlId kDevices = ControlId::kDeviceList;

// A valid device line with the given name and ProtEn.
std::string Chip(const std::string& name, int protEn = 0) {
  return name + ";DIP28;0;5000;10000;0;32768;64;" + std::to_string(protEn) + ";" + std::to_string(protEn) + ";Y\n";
}

std::string Maker(const std::string& name, int chips) {
  std::string section = ":" + name + ";Y\n";
  for (int i = 1; i <= chips; ++i) section += Chip(name + "-" + std::to_string(i));
  return section;
}

class DeviceSelectionTest : public ::testing::Test {
 protected:
  DeviceSelectionTest() {
    session.settings.IniPath = dir.File("KORVEX.INI");
    session.settings.TimeBaseKorr = 85;
  }

  void WriteLibrary(const std::string& text) { dir.Write("EEP_LIST.CSV", text); }
  std::string In() const { return dir.File("EEP_LIST.CSV") + "' Datei"; }

  std::vector<std::pair<std::string, int>> Items(ControlId id) {
    std::vector<std::pair<std::string, int>> items;
    for (const ScriptedUi::ListItem& item : ui.lists[id]) items.emplace_back(item.Text, item.Value);
    return items;
  }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
};

TEST_F(DeviceSelectionTest, StartUpFillsBothListsAndLoadsTheSelection) {
  WriteLibrary(":Maker A;Y\n" + Chip("CHIP1", 1) + Chip("CHIP2", 0) + ":Maker B;Y\n" + Chip("B1"));
  session.settings.ManufIndex = 0;
  session.settings.DeviceIndex = 1;
  FillListsAtStartup(session);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{
                          "ClearList 1004",
                          "AddListItem 1004 Maker A 0",
                          "AddListItem 1004 Maker B 0",
                          "SelectListItem 1004 0",
                          "ClearList 1011",
                          "AddListItem 1011 CHIP1 1",
                          "AddListItem 1011 CHIP2 0",
                          "SelectListItem 1011 1",
                          "EnableControl 1008 0",
                      }));
  EXPECT_EQ(session.device.ChipName, "CHIP2");
}

TEST_F(DeviceSelectionTest, ManufIndexBeyondTheListSelectsTheFirst) {
  WriteLibrary(Maker("One", 1) + Maker("Two", 1));
  session.settings.ManufIndex = 5;
  EXPECT_EQ(FillManufacturerList(session), kOk);
  EXPECT_EQ(ui.ListTexts(kManufacturers), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(session.settings.ManufIndex, 0);
  EXPECT_EQ(ui.selection[kManufacturers], 0);
  EXPECT_TRUE(ui.Notices().empty());
}

TEST_F(DeviceSelectionTest, DeviceIndexIsKeptWhileTheNewListIsLongEnough) {
  WriteLibrary(Maker("Ten", 10) + Maker("Six", 6) + Maker("Two", 2));
  session.settings.ManufIndex = 0;
  session.settings.DeviceIndex = 3;
  ASSERT_EQ(FillManufacturerList(session), kOk);
  ASSERT_EQ(FillDeviceList(session), kOk);
  EXPECT_EQ(ui.ListTexts(kDevices).size(), 10u);
  EXPECT_EQ(ui.selection[kDevices], 3);

  ManufacturerSelected(session, 1);
  EXPECT_EQ(session.settings.ManufIndex, 1);
  EXPECT_EQ(ui.ListTexts(kDevices), (std::vector<std::string>{"Six-1", "Six-2", "Six-3", "Six-4", "Six-5", "Six-6"}));
  EXPECT_EQ(session.settings.DeviceIndex, 3);
  EXPECT_EQ(ui.selection[kDevices], 3);

  ManufacturerSelected(session, 2);
  EXPECT_EQ(ui.ListTexts(kDevices), (std::vector<std::string>{"Two-1", "Two-2"}));
  EXPECT_EQ(session.settings.DeviceIndex, 0);
  EXPECT_EQ(ui.selection[kDevices], 0);

  ASSERT_EQ(LoadSelectedDevice(session), kOk);
  EXPECT_EQ(session.device.ChipName, "Two-1");
  EXPECT_TRUE(ui.Notices().empty());
}

TEST_F(DeviceSelectionTest, DeviceListShowsValidChipsOfTheSection) {
  const std::string workedExample =
      ":Maker A;Y\n"
      "CHIP1;DIP28;12000;5000;1000;10000;0x2000;64;1;1;Y\n"
      "CHIP2;DIP32;12000;5000;1000;10000;131072;128;0;0;N\n"
      "CHIP3;DIP99;12000;5000;1000;10000;8192;64;0;0;Y\n"
      ":Old maker;N\n" +
      Chip("OLD1") + ":Maker B;Y\n";
  using ItemList = std::vector<std::pair<std::string, int>>;
  const struct {
    const char* name;
    std::string library;
    int manufIndex;
    std::vector<std::string> manufacturers;
    ItemList devices;
    int result;
    std::vector<std::string> notices;
  } cases[] = {
      {"worked example, Maker A", workedExample, 0, {"Maker A", "Maker B"}, {{"CHIP1", 1}}, kOk,
       {"CHIP3\n\nUnbekannte Gehäuseform\n\n in '" + In()}},
      {"worked example, Maker B", workedExample, 1, {"Maker A", "Maker B"}, {{"Keine Bausteine", 0}},
       kNoFurtherEntry, {}},
      {"second of three invalid", ":M;Y\n" + Chip("C1", 2) + "C2;DIP28;0;5000;0;0;0;64;0;0;Y\n" + Chip("C3", 3), 0,
       {"M"}, {{"C1", 2}, {"C3", 3}}, kOk, {"C2\n\nDer Baustein hat Größe 0 !\n\n in '" + In()}},
      {"N, no flag and nine semicolons", ":M;Y\nN1;DIP28;0;5000;0;0;8192;64;0;0;N\nN2;DIP28;0;5000;0;0;8192;64;0;0;\n"
       "N3;DIP28;0;5000;0;0;8192;64;0;0Y\n" + Chip("C1"), 0, {"M"}, {{"C1", 0}}, kOk, {}},
      {"page size 0 is listed", ":M;Y\nP0;DIP28;0;5000;0;0;8192;0;1;1;Y\n", 0, {"M"}, {{"P0", 1}}, kOk,
       {"P0\n\nPagesize muß größer 0 sein !\n\n in '" + In() + "\n\nWert auf 1 gesetzt"}},
      {"lines before the first header", Chip("EARLY") + ":M;Y\n" + Chip("C1"), 0, {"M"}, {{"C1", 0}}, kOk, {}},
      {"no manufacturer", Chip("C1"), 0, {"Keine Hersteller"}, {{"Keine Bausteine", 0}}, kNoFurtherEntry,
       {"Hersteller in Bibliothek nicht gefunden !"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLibrary(c.library);
    ui.calls.clear();
    session.settings.ManufIndex = c.manufIndex;
    session.settings.DeviceIndex = 0;
    FillManufacturerList(session);
    EXPECT_EQ(ui.ListTexts(kManufacturers), c.manufacturers);
    EXPECT_EQ(FillDeviceList(session), c.result);
    EXPECT_EQ(Items(kDevices), c.devices);
    EXPECT_EQ(ui.Notices(), c.notices);
    EXPECT_EQ(ui.selection[kDevices], 0);
  }
}

TEST_F(DeviceSelectionTest, WriteProtectionBoxFollowsProtEn) {
  WriteLibrary(":M;Y\n" + Chip("NONE", 0) + Chip("SDP", 2) + ":Empty;Y\n");
  session.settings.ManufIndex = 0;
  session.settings.DeviceIndex = 0;
  FillManufacturerList(session);
  FillDeviceList(session);
  EXPECT_FALSE(ui.enabled[ControlId::kWriteProtectionBox]);
  DeviceSelected(session, 1);
  EXPECT_EQ(session.settings.DeviceIndex, 1);
  EXPECT_TRUE(ui.enabled[ControlId::kWriteProtectionBox]);
  DeviceSelected(session, 0);
  EXPECT_FALSE(ui.enabled[ControlId::kWriteProtectionBox]);
  DeviceSelected(session, 1);
  ManufacturerSelected(session, 1);
  EXPECT_EQ(ui.ListTexts(kDevices), std::vector<std::string>{"Keine Bausteine"});
  EXPECT_FALSE(ui.enabled[ControlId::kWriteProtectionBox]);
}

TEST_F(DeviceSelectionTest, MissingLibraryAtStartUp) {
  session.settings.ManufIndex = 3;
  session.settings.DeviceIndex = 2;
  FillListsAtStartup(session);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{
                          "ClearList 1004",
                          "MessageBox[OK] Kann Bauteilbibliothek nicht öffnen !",
                          "AddListItem 1004 Keine Hersteller 0",
                          "SelectListItem 1004 3",
                          "MessageBox[OK] Kann Bauteilbibliothek nicht öffnen !",
                      }));
  EXPECT_EQ(session.settings.ManufIndex, 3);
  EXPECT_EQ(session.settings.DeviceIndex, 2);
  EXPECT_EQ(ui.selection[kManufacturers], -1);

  // Once the file is back, the stored choice is found again.
  WriteLibrary(Maker("A", 1) + Maker("B", 1) + Maker("C", 1) + Maker("D", 3));
  ui.calls.clear();
  ASSERT_EQ(FillDeviceList(session), kOk);
  EXPECT_EQ(ui.ListTexts(kDevices), (std::vector<std::string>{"D-1", "D-2", "D-3"}));
  EXPECT_EQ(ui.selection[kDevices], 2);
}

// A library that is no regular file is a library that cannot be opened: a
// directory would read as empty and lose the stored choice, a FIFO would
// wait for a writer, /dev/zero would never end.
TEST_F(DeviceSelectionTest, LibraryThatIsNoRegularFileAtStartUp) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }},
      {"link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  const std::vector<std::string> expected{
      "ClearList 1004",
      "MessageBox[OK] Kann Bauteilbibliothek nicht öffnen !",
      "AddListItem 1004 Keine Hersteller 0",
      "SelectListItem 1004 3",
      "MessageBox[OK] Kann Bauteilbibliothek nicht öffnen !",
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.File("EEP_LIST.CSV"));
    c.make(dir.File("EEP_LIST.CSV"));
    ui.calls.clear();
    session.settings.ManufIndex = 3;
    session.settings.DeviceIndex = 2;
    // A hang or a runaway read kills the child instead of the test.
    const int result = RunInChild(WithinMemoryAndTime(1L << 30, 5), [&] {
      FillListsAtStartup(session);
      if (ui.calls == expected && session.settings.ManufIndex == 3 && session.settings.DeviceIndex == 2) return 0;
      for (const std::string& call : ui.calls) std::fprintf(stderr, "%s\n", call.c_str());
      return 1;
    });
    EXPECT_EQ(result, 0);
  }
}

// An index equal to the length of its list is past its end: the first entry
// is taken. One less is the last entry, and stays.
TEST_F(DeviceSelectionTest, IndexBoundariesOfTheLists) {
  WriteLibrary(Maker("A", 3) + Maker("B", 3) + Maker("C", 3));
  struct Case {
    int manufIndex;
    int deviceIndex;
    int manufShown;
    int deviceShown;
  };
  const Case cases[] = {{2, 2, 2, 2}, {3, 2, 0, 2}, {2, 3, 2, 0}, {3, 3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.manufIndex) + " " + std::to_string(c.deviceIndex));
    session.settings.ManufIndex = c.manufIndex;
    session.settings.DeviceIndex = c.deviceIndex;
    ASSERT_EQ(FillManufacturerList(session), kOk);
    ASSERT_EQ(FillDeviceList(session), kOk);
    EXPECT_EQ(session.settings.ManufIndex, c.manufShown);
    EXPECT_EQ(session.settings.DeviceIndex, c.deviceShown);
    EXPECT_EQ(ui.selection[kManufacturers], c.manufShown);
    EXPECT_EQ(ui.selection[kDevices], c.deviceShown);
  }
  EXPECT_TRUE(ui.Notices().empty());
}

// Libraries written on Windows hold Windows-1252 names; UTF-8 ones stay as they are.
TEST_F(DeviceSelectionTest, NamesFromTheWindowsWorldShowAsTheyWereMeant) {
  WriteLibrary(":M\xFCller;Y\n" + Chip("Z\xE4hler 28C") + Chip("\x80uro") + ":M\xC3\xBCller UTF-8;Y\n" +
               Chip("Z\xC3\xA4hler"));
  session.settings.ManufIndex = 0;
  session.settings.DeviceIndex = 0;
  ASSERT_EQ(FillManufacturerList(session), kOk);
  ASSERT_EQ(FillDeviceList(session), kOk);
  EXPECT_EQ(ui.ListTexts(kManufacturers), (std::vector<std::string>{"M\xC3\xBCller", "M\xC3\xBCller UTF-8"}));
  EXPECT_EQ(ui.ListTexts(kDevices), (std::vector<std::string>{"Z\xC3\xA4hler 28C", "\xE2\x82\xAC" "uro"}));
  ShowDeviceData(session);
  ASSERT_EQ(ui.Notices().size(), 1u);
  EXPECT_TRUE(ui.Notices()[0].starts_with("*** Z\xC3\xA4hler 28C ***\n")) << ui.Notices()[0];
  EXPECT_EQ(session.device.ChipName, "Z\xE4hler 28C");  // the bytes as read
  ManufacturerSelected(session, 1);
  EXPECT_EQ(ui.ListTexts(kDevices), std::vector<std::string>{"Z\xC3\xA4hler"});
}

TEST_F(DeviceSelectionTest, ListsReadTheFileAnew) {
  WriteLibrary(Maker("A", 1) + Maker("B", 1));
  session.settings.ManufIndex = 0;
  FillManufacturerList(session);
  FillDeviceList(session);
  WriteLibrary(Maker("A", 1) + ":B;Y\n" + Chip("NEW", 1));
  ManufacturerSelected(session, 1);
  EXPECT_EQ(ui.ListTexts(kDevices), std::vector<std::string>{"NEW"});
}

TEST_F(DeviceSelectionTest, DatenShowsTheSelectedChip) {
  WriteLibrary(
      ":Maker A;Y\n"
      "CHIP0;DIP24;0;5000;200;0;2048;1;0;0;Y\n"
      "CHIP1;DIP28;12000;5000;1000;10000;0x2000;64;1;1;Y\n");
  session.settings.MessageBeap = 1;
  session.DemoMode = true;
  session.settings.ManufIndex = 0;
  session.settings.DeviceIndex = 1;
  ShowDeviceData(session);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{
                          "Beep",
                          "MessageBox[OK] *** CHIP1 ***\n"
                          "\n"
                          "Package: DIP28\n"
                          "VccCode: 0x64 => 5000 mV\n"
                          "VppCode: 0x78 => 12000 mV\n"
                          "Programtime: 1000 us\n"
                          "Erasetime: 10000 us\n"
                          "MemorySize: 8192 (0x2000) Byte\n"
                          "Pagesize: 64 (0x40) Byte\n"
                          "Protection: 1, 1\n",
                      }));
}

TEST_F(DeviceSelectionTest, DatenShowsOnlyTheLoadMessageForABrokenEntry) {
  WriteLibrary(":Maker A;Y\n" + Chip("CHIP1"));
  session.settings.ManufIndex = 0;
  session.settings.DeviceIndex = 1;
  ShowDeviceData(session);
  EXPECT_EQ(ui.Notices(), std::vector<std::string>{"Fehler beim lesen der Bibliothek !"});
}

TEST_F(DeviceSelectionTest, DatenNeverCutsALongName) {
  const std::string fields = ";DIP32;0;5000;10000;0;524288;256;3;3;Y\n";
  const std::string name(2047 - fields.size(), 'N');
  WriteLibrary(":M;Y\n" + name + fields);
  ShowDeviceData(session);
  ASSERT_EQ(ui.Notices().size(), 1u);
  EXPECT_EQ(ui.Notices()[0].substr(0, name.size() + 8), "*** " + name + " ***");
  EXPECT_NE(ui.Notices()[0].find("MemorySize: 524288 (0x80000) Byte\nPagesize: 256 (0x100) Byte\n"),
            std::string::npos);
}

TEST_F(DeviceSelectionTest, NegativePositionsChangeNothing) {
  WriteLibrary(Maker("A", 2));
  session.settings.DeviceIndex = 1;
  FillManufacturerList(session);
  FillDeviceList(session);
  ui.calls.clear();
  ManufacturerSelected(session, -1);
  DeviceSelected(session, -1);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(session.settings.ManufIndex, 0);
  EXPECT_EQ(session.settings.DeviceIndex, 1);
}

}  // namespace

}  // namespace zevode
