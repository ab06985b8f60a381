#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "devices/DeviceData.h"
#include "devices/DeviceLibrary.h"
#include "devices/KnownIdentities.h"
#include "session/Session.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

TEST(IdentityTagTest, OnlyAWellFormedTagCounts) {
  struct Case {
    const char* text;
    std::optional<ChipIdentity> tag;
  };
  const Case cases[] = {
      {"ID=1FD5;", ChipIdentity{IdEntry::kThreeByte, 0x1F, 0xD5}},
      {"ID6=dac1;", ChipIdentity{IdEntry::kSixByte, 0xDA, 0xC1}},
      {"from the datasheet ID=BF07 ", ChipIdentity{IdEntry::kThreeByte, 0xBF, 0x07}},
      {"", std::nullopt},
      {"no tag;", std::nullopt},
      {"ID=1FD;", std::nullopt},    // three digits
      {"ID=1FD5A;", std::nullopt},  // five
      {"ID=1FG5;", std::nullopt},
      {"XID=1FD5;", std::nullopt},  // not a word of its own
      {"ID 1FD5;", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IdentityTag(c.text), c.tag);
  }
}

class LineIdentityTest : public ::testing::Test {
 protected:
  LineIdentityTest() { session.settings.IniPath = dir.File("KORVEX.INI"); }

  TempDir dir;
  ScriptedFeedback ui;
  Session session{ui, dir.MakeEnvironment()};
};

// The identity a line's chip is expected to answer: its own tag, else the
// known one of its name; the shipped line form loads as it always did.
TEST_F(LineIdentityTest, TheLinesTagElseTheKnownIdentityOfItsName) {
  struct Case {
    const char* line;
    ChipIdentity identity;
  };
  const Case cases[] = {
      {"AT29C010A;DIP32;0;5000;10000;20000;131072;128;3;3;Y\n", {IdEntry::kThreeByte, 0x1F, 0xD5}},
      {"at29c010a;DIP32;0;5000;10000;20000;131072;128;3;3;Y\n", {IdEntry::kThreeByte, 0x1F, 0xD5}},
      {"W29EE011;DIP32;0;5000;10000;50000;131072;128;3;3;Y\n", {IdEntry::kSixByte, 0xDA, 0xC1}},
      {"MYFLASH;DIP32;0;5000;10000;0;131072;128;3;3;ID=BF07;Y\n", {IdEntry::kThreeByte, 0xBF, 0x07}},
      {"AT29C010A;DIP32;0;5000;10000;20000;131072;128;3;3;ID6=DAC1;Y\n", {IdEntry::kSixByte, 0xDA, 0xC1}},
      {"AT28C256;DIP28;0;5000;10000;20000;32768;64;3;3;Y\n", {}},
      {"W27C512;DIP28;14000;5000;100;100000;65536;1;0;0;Y\n", {}},
      {"AT29C010A-90;DIP32;0;5000;10000;20000;131072;128;3;3;Y\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DeviceRecord record;
    record.Identity = {IdEntry::kSixByte, 0x12, 0x34};  // left from an earlier line
    ASSERT_EQ(ParseDeviceLine(session, LibraryLine{c.line}, record, Reporting::kShowMessages), kOk);
    EXPECT_EQ(record.Identity, c.identity);
    EXPECT_TRUE(ui.calls.empty());
  }
}

TEST(IdentityNamesTest, MakersAndChipsOfTheCodes) {
  EXPECT_EQ(IdentityOwner(0x1F, 0xD5), "Atmel AT29C010A");
  EXPECT_EQ(IdentityOwner(0xDA, 0xC1), "Winbond W29EE011");
  EXPECT_EQ(IdentityOwner(0xBF, 0x99), "SST");
  EXPECT_EQ(IdentityOwner(0xCC, 0xCC), "");
  EXPECT_EQ(IdentityCodes(0x0F, 0xA4), "0F A4");
}

TEST(IdentityNamesTest, DatenShowsTheExpectedIdentity) {
  DeviceRecord chip;
  chip.ChipName = "CHIP1";
  chip.Package = 32;
  chip.VccMillivolts = 5000;
  chip.VccCode = 100;
  chip.MemorySize = 131072;
  chip.Pagesize = 128;
  const std::string common =
      "*** CHIP1 ***\n\nPackage: DIP32\nVccCode: 0x64 => 5000 mV\nVppCode: 0x00 => 0 mV\n"
      "Programtime: 0 us\nErasetime: 0 us\nMemorySize: 131072 (0x20000) Byte\nPagesize: 128 (0x80) Byte\n"
      "Protection: 0, 0\n";
  EXPECT_EQ(DeviceDataText(chip), common);
  chip.Identity = {IdEntry::kThreeByte, 0x1F, 0xD5};
  EXPECT_EQ(DeviceDataText(chip), common + "Kennung: 1F D5 (Atmel)\n");
  chip.Identity = {IdEntry::kSixByte, 0x12, 0x34};
  EXPECT_EQ(DeviceDataText(chip), common + "Kennung: 12 34\n");
}

}  // namespace

}  // namespace zevode
