#include "app/HexView.h"

#include <gtest/gtest.h>

#include "app/MainDialog.h"
#include "app/WindowSession.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Bytes = std::vector<uint8_t>;

// 40 chip bytes; the file differs at 3, 17 and 38 and does not give 39.
HexView SmallView() {
  Bytes chip(40);
  for (uint32_t a = 0; a < chip.size(); ++a) chip[a] = static_cast<uint8_t>(a * 5 + 1);
  FileImage file{chip, Bytes(40, 1)};
  file.Bytes[3] = static_cast<uint8_t>(file.Bytes[3] ^ 0xFF);
  file.Bytes[17] = 0x00;
  file.Bytes[38] = 0x41;
  file.Bytes[39] = 0xFF;
  file.Covered[39] = 0;
  return HexView(chip, file);
}

TEST(HexViewTest, LinesMarksAndHeading) {
  const HexView view = SmallView();
  EXPECT_EQ(view.LineCount(), 3u);
  EXPECT_EQ(view.DifferenceCount(), 3u);
  EXPECT_EQ(view.Line(2), "000020  A1 A6 AB B0 B5 BA BF C4" + std::string(27, ' ') + "|........|" +
                              std::string(8, ' ') + "   A1 A6 AB B0 B5 BA 41 FF" + std::string(27, ' ') +
                              "|......A.|");
  EXPECT_EQ(view.Line(2).substr(static_cast<size_t>(HexView::ChipColumn(6)), 2), "BF");
  EXPECT_EQ(view.Line(2).substr(static_cast<size_t>(HexView::FileColumn(6)), 2), "41");
  EXPECT_EQ(view.Line(0).substr(static_cast<size_t>(HexView::FileColumn(15)), 2), "4C");
  EXPECT_EQ(view.DifferingBytes(0), 0x0008);
  EXPECT_EQ(view.DifferingBytes(1), 0x0002);
  EXPECT_EQ(view.DifferingBytes(2), 0x0040);  // 39 is not the file's
  // zlib.crc32 and the byte sum of both images.
  EXPECT_EQ(view.Heading(),
            "Baustein: CRC-32 0xC13DABC9, Summe 0x0F64   Datei: CRC-32 0xA92BDF61, Summe 0x0FAA   Unterschiede: 3");
}

TEST(HexViewTest, DifferencesAndSearchFromTheCursor) {
  const HexView view = SmallView();
  struct Step {
    const char* name;
    std::optional<uint32_t> found;
    std::optional<uint32_t> expected;
  };
  const Step steps[] = {
      {"next from 0", view.NextDifference(0), 3},
      {"next from 3", view.NextDifference(3), 17},
      {"next after the last", view.NextDifference(38), std::nullopt},
      {"previous from 17", view.PreviousDifference(17), 3},
      {"previous from the first", view.PreviousDifference(3), std::nullopt},
      {"previous from the end", view.PreviousDifference(40), 38},
      {"find", view.Find("06 0B", 0), 1},
      {"find round to the start", view.Find("06 0b", 2), 1},
      {"find nothing", view.Find("00 00", 0), std::nullopt},
      {"find what is not bytes", view.Find("zz", 0), std::nullopt},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(step.found, step.expected);
  }
  const HexView alone(Bytes(20, 0x30), std::nullopt);
  EXPECT_FALSE(alone.HasFile());
  EXPECT_EQ(alone.Line(1), "000010  30 30 30 30" + std::string(39, ' ') + "|0000|");
  EXPECT_EQ(alone.NextDifference(0), std::nullopt);
  EXPECT_EQ(alone.Heading().rfind("Baustein: CRC-32 0x", 0), 0u);
}

// The shortcut's command: the chip read once in the frame, the data file
// beside it, the view shown with the window idle again.
TEST(HexViewTest, TheCommandReadsTheChipOnceAndShowsItBesideTheFile) {
  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog dialog{session};
  std::string rom(8192, '\0');
  for (size_t a = 0; a < rom.size(); ++a) rom[a] = static_cast<char>((a * 13) ^ (a >> 8) ^ 0xA5);
  std::string chip = rom;
  for (const size_t address : {0x10, 0x11, 0x1FFF}) chip[address] = static_cast<char>(chip[address] ^ 0x01);
  dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nChip=auto\nImage=chip.bin\n");
  dir.Write("EEP_LIST.CSV", ":Atmel;Y\nAT28C64B;DIP28;0;5000;10000;20000;8192;64;3;3;Y\n");
  dir.Write("chip.bin", chip);
  dir.Write("rom.bin", rom);
  dialog.OnInitDialog();
  session.settings.LastFilePath = dir.File("rom.bin");
  session.settings.LastFileName = "rom.bin";
  ui.calls.clear();

  dialog.OnShowHexView();
  EXPECT_TRUE(ui.Notices().empty());  // no header box: nothing is written
  ASSERT_TRUE(ui.hexView);
  EXPECT_EQ(ui.calls.back(), "ShowHexView 512 3");
  EXPECT_EQ(ui.hexView->NextDifference(0x11), 0x1FFFu);
  EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
  EXPECT_FALSE(ui.companionExists);
  EXPECT_EQ(session.backend.SimulatedBox->VccLevel(), 0);
  EXPECT_EQ(dir.Read("chip.bin"), chip);
}

}  // namespace

}  // namespace zevode
