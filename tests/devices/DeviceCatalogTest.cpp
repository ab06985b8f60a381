/*
 * Checks ReadDeviceCatalog, which reads the whole device library in one pass into manufacturers
 * and their chip names. The library is built so each skip rule comes up. Every listed position
 * must select the same chip through LoadSelectedDevice. DeviceDataText's summary of a record is
 * checked as well.
 */
#include "devices/DeviceCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/DeviceData.h"
#include "devices/DeviceLibrary.h"
#include "session/Session.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

// Headers, disabled lines, a broken line, lines before the first header and
// after a disabled header: the catalogue counts as the lists count.
constexpr const char* kLibrary =
    "LOOSE;DIP28;0;5000;1000;0;64;1;0;0;Y\n"
    ":First;Y\n"
    "A1;DIP28;0;5000;1000;0;64;1;0;0;Y\n"
    "A2;DIP28;0;5000;1000;0;64;1;0;0;N\n"
    "A3;DIP99;0;5000;1000;0;64;1;0;0;Y\n"
    "A4;DIP28;0;5000;1000;0;128;1;0;0;Y\n"
    "A5;DIP28;0;5000;Y\r\n"
    ":Off;N\n"
    "B1;DIP28;0;5000;1000;0;64;1;0;0;Y\n"
    ":Empty;Y\n"
    ":Last;y\n"
    "C1;DIP32;0;5000;10000;0;524288;256;3;3;Y\r\n";

class DeviceCatalogTest : public ::testing::Test {
 protected:
  // The library is written to the same temporary directory as KORVEX.INI, and its messages name
  // that path.
  DeviceCatalogTest() {
    session.settings.IniPath = dir.File("KORVEX.INI");
    session.settings.TimeBaseKorr = 85;
    dir.Write("EEP_LIST.CSV", kLibrary);
  }

  TempDir dir;
  ScriptedFeedback ui;
  // dir and ui are declared first, so both exist when session is built from them.
  Session session{ui, dir.MakeEnvironment()};
};

TEST_F(DeviceCatalogTest, TheListsInOnePassWithTheirPositions) {
  std::vector<CatalogManufacturer> catalogue;
  ASSERT_EQ(ReadDeviceCatalog(session, Reporting::kSilent, catalogue), kOk);
  // LOOSE comes before any header. A2 is disabled, A3 has an unknown package and A5 is cut short,
  // so First keeps A1 and A4. Off is disabled and takes B1 with it. Empty keeps its place with no
  // chips, and Last is enabled by a lower-case y.
  ASSERT_EQ(catalogue.size(), 3u);
  EXPECT_EQ(catalogue[0].Name, "First");
  EXPECT_EQ(catalogue[0].Chips, (std::vector<std::string>{"A1", "A4"}));
  EXPECT_EQ(catalogue[1].Name, "Empty");
  EXPECT_TRUE(catalogue[1].Chips.empty());
  EXPECT_EQ(catalogue[2].Name, "Last");
  EXPECT_EQ(catalogue[2].Chips, std::vector<std::string>{"C1"});
  EXPECT_TRUE(ui.Notices().empty());

  // Each position selects its chip through the window's own lookup.
  for (size_t m = 0; m < catalogue.size(); ++m) {
    for (size_t d = 0; d < catalogue[m].Chips.size(); ++d) {
      SCOPED_TRACE(catalogue[m].Chips[d]);
      session.settings.ManufIndex = static_cast<int>(m);
      session.settings.DeviceIndex = static_cast<int>(d);
      ASSERT_EQ(LoadSelectedDevice(session), kOk);
      EXPECT_EQ(session.device.ChipName, catalogue[m].Chips[d]);
    }
  }
}

TEST_F(DeviceCatalogTest, MessagesAsAListFillShowsThem) {
  std::vector<CatalogManufacturer> catalogue;
  ASSERT_EQ(ReadDeviceCatalog(session, Reporting::kShowMessages, catalogue), kOk);
  // Only A3 gives a notice; the cut-short A5 is dropped without one.
  EXPECT_EQ(ui.Notices(), std::vector<std::string>{"A3\n\nUnbekannte Gehäuseform\n\n in '" +
                                                   dir.File("EEP_LIST.CSV") + "' Datei"});
  std::remove(dir.File("EEP_LIST.CSV").c_str());
  ui.calls.clear();
  // With the file gone, the catalogue filled above is emptied and the open failure is shown, even
  // with kSilent.
  EXPECT_EQ(ReadDeviceCatalog(session, Reporting::kSilent, catalogue), kLibraryError);
  EXPECT_TRUE(catalogue.empty());
  EXPECT_EQ(ui.Notices(), std::vector<std::string>{"Kann Bauteilbibliothek nicht öffnen !"});
}

TEST(DeviceDataTest, TheDatenText) {
  DeviceRecord chip;
  chip.ChipName = "CHIP1";
  chip.Package = 28;
  chip.VppMillivolts = 12000;
  chip.VppCode = 120;
  chip.VccMillivolts = 5000;
  chip.VccCode = 100;
  chip.Programtime = 1000;
  chip.ProgramLoops = 12;
  chip.Erasetime = 10000;
  chip.MemorySize = 8192;
  chip.Pagesize = 64;
  chip.ProtEn = 1;
  chip.ProtDis = 1;
  // VccCode 100 prints as 0x64 and VppCode 120 as 0x78, each beside its millivolts. The loop
  // counts are not part of the text.
  EXPECT_EQ(DeviceDataText(chip),
            "*** CHIP1 ***\n\nPackage: DIP28\nVccCode: 0x64 => 5000 mV\nVppCode: 0x78 => 12000 mV\n"
            "Programtime: 1000 us\nErasetime: 10000 us\nMemorySize: 8192 (0x2000) Byte\nPagesize: 64 (0x40) Byte\n"
            "Protection: 1, 1\n");
}

}  // namespace

}  // namespace zevode
