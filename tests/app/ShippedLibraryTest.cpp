// Self-check of the device library that ships with the program.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/WindowSession.h"
#include "base/StatusCode.h"
#include "devices/DeviceLibrary.h"
#include "app/DeviceSelection.h"
#include "support/ScriptedUi.h"
#include "support/ShippedData.h"

namespace zevode {

namespace {

struct Section {
  std::string Manufacturer;
  std::vector<DeviceRecord> Chips;
};

class ShippedLibraryTest : public ::testing::Test {
 protected:
  ShippedLibraryTest() {
    // The library is looked up beside the settings file.
    session.settings.IniPath = ShippedDataPath("KORVEX.INI");
    session.settings.TimeBaseKorr = 85;
  }

  // Every line of the file, in order, checked as it is read.
  std::vector<Section> Scan() {
    std::vector<Section> sections;
    DeviceLibrary library(session);
    EXPECT_EQ(library.Open(), kOk);
    LibraryLine line;
    while (library.ReadLine(line)) {
      SCOPED_TRACE(line.Text);
      EXPECT_EQ(line.Text.back(), '\n') << "a line longer than a piece, or no line end";
      if (!line.IsEnabled()) {
        // Anything not enabled is a note; a chip with a forgotten flag would vanish.
        EXPECT_EQ(line.Text[0], '#');
        continue;
      }
      if (line.IsHeader()) {
        sections.push_back({line.ManufacturerName(), {}});
        continue;
      }
      EXPECT_FALSE(sections.empty()) << "a chip above the first manufacturer is never reached";
      if (sections.empty()) continue;
      DeviceRecord chip;
      EXPECT_EQ(ParseDeviceLine(session, line, chip, Reporting::kShowMessages), kOk);
      sections.back().Chips.push_back(chip);
    }
    EXPECT_TRUE(ui.Notices().empty());
    return sections;
  }

  ScriptedUi ui;
  WindowSession session{ui};
};

// The unlock addresses are the JEDEC pair masked to the chip's address lines.
int ProtectionCodeForSize(uint32_t size) {
  if (size == 2048) return 1;
  if (size == 8192) return 2;
  return size >= 32768 ? 3 : -1;
}

TEST_F(ShippedLibraryTest, EveryChipIsValidAndConsistent) {
  const std::vector<Section> sections = Scan();
  const std::map<int, uint32_t> largestForPackage = {{24, 4096}, {28, 65536}, {32, 524288}};
  std::set<int> packages;
  std::set<uint32_t> sizes;
  std::set<std::string> manufacturers;
  size_t chips = 0;
  for (const Section& section : sections) {
    SCOPED_TRACE(section.Manufacturer);
    EXPECT_TRUE(manufacturers.insert(section.Manufacturer).second);
    EXPECT_FALSE(section.Chips.empty());
    std::set<std::string> names;
    for (const DeviceRecord& chip : section.Chips) {
      SCOPED_TRACE(chip.ChipName);
      ++chips;
      EXPECT_TRUE(names.insert(chip.ChipName).second) << "name used twice";
      packages.insert(chip.Package);
      sizes.insert(chip.MemorySize);
      EXPECT_LE(chip.MemorySize, largestForPackage.at(chip.Package));
      EXPECT_EQ(chip.MemorySize & (chip.MemorySize - 1), 0u) << "size is a power of two";
      EXPECT_LE(chip.Pagesize, chip.MemorySize);
      EXPECT_EQ(chip.MemorySize % chip.Pagesize, 0u);
      EXPECT_GE(chip.ProtEn, 0);
      EXPECT_LE(chip.ProtEn, 3);
      EXPECT_GE(chip.ProtDis, 0);
      EXPECT_LE(chip.ProtDis, 3);
      if (chip.ProtEn != 0) {
        EXPECT_EQ(chip.ProtEn, ProtectionCodeForSize(chip.MemorySize));
      }
      if (chip.ProtEn == 0) {
        EXPECT_EQ(chip.ProtDis, 0);
      }
      EXPECT_EQ(chip.VccMillivolts, 5000u);
      if (chip.VppCode > 120) {
        // High-voltage EPROMs: a fixed write time per byte, no protection.
        EXPECT_GT(chip.Programtime, 0u);
        EXPECT_EQ(chip.Pagesize, 1u);
        EXPECT_EQ(chip.ProtEn, 0);
      } else {
        // Polled writes: the write time bounds each attempt.
        EXPECT_GE(chip.Programtime, 1000u);
      }
      // The command erase uses 5555/2AAA whatever the chip, so it needs 32 KB.
      if (chip.VppCode == 0 && chip.Erasetime > 0) {
        EXPECT_GE(chip.MemorySize, 32768u);
      }
    }
  }
  EXPECT_GE(chips, 30u);
  EXPECT_EQ(packages, (std::set<int>{24, 28, 32}));
  EXPECT_EQ(*sizes.begin(), 2048u);
  EXPECT_EQ(*sizes.rbegin(), 524288u);
}

TEST_F(ShippedLibraryTest, ListsAndLookupsAgreeWithTheFile) {
  const std::vector<Section> sections = Scan();
  ASSERT_FALSE(sections.empty());
  session.settings.ManufIndex = 0;
  session.settings.DeviceIndex = 0;
  ASSERT_EQ(FillManufacturerList(session), kOk);
  std::vector<std::string> manufacturers;
  for (const Section& section : sections) manufacturers.push_back(section.Manufacturer);
  EXPECT_EQ(ui.ListTexts(ControlId::kManufacturerList), manufacturers);

  for (size_t m = 0; m < sections.size(); ++m) {
    SCOPED_TRACE(sections[m].Manufacturer);
    ManufacturerSelected(session, static_cast<int>(m));
    std::vector<std::string> names;
    for (const DeviceRecord& chip : sections[m].Chips) names.push_back(chip.ChipName);
    EXPECT_EQ(ui.ListTexts(ControlId::kDeviceList), names);
    for (size_t d = 0; d < names.size(); ++d) {
      DeviceSelected(session, static_cast<int>(d));
      ASSERT_EQ(LoadSelectedDevice(session), kOk);
      EXPECT_EQ(session.device.ChipName, names[d]);
      EXPECT_EQ(session.device.MemorySize, sections[m].Chips[d].MemorySize);
      EXPECT_EQ(ui.enabled[ControlId::kWriteProtectionBox], sections[m].Chips[d].ProtEn != 0);
    }
  }
  EXPECT_TRUE(ui.Notices().empty());
}

}  // namespace

}  // namespace zevode
