#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "sim/ChipDatasheet.h"
#include "sim/ModelChip.h"
#include "sim/SocketPins.h"

namespace zevode {

namespace {

std::string Describe(const ChipPins& pins) {
  return "address " + std::to_string(pins.Address) + " CE " + std::to_string(pins.ChipEnableLow) + " OE " +
         std::to_string(pins.OutputEnableLow) + " WE " + std::to_string(pins.WriteEnableLow) + " own " +
         std::to_string(pins.OwnSwitch) + " wrong " + std::to_string(pins.WrongSwitch) + " Vcc " +
         std::to_string(pins.Vcc) + " Vpp " + std::to_string(pins.Vpp);
}

// The tables give what the pin-by-pin reading gives, for every pin-out in
// every package and for sizes that use all, some or a broken number of the
// address lines, on random register bits and voltages.
TEST(SocketDecoderTest, TablesReadThePinsAsThePinByPinReadingDoes) {
  std::mt19937 random(20240611);
  const uint32_t voltages[] = {0, 2000, 5000, 6500, 12000, 13000, 14000};
  std::vector<ChipDatasheet> models(ChipDatasheets().begin(), ChipDatasheets().end());
  for (const PinOut pins : {PinOut::kEeprom24, PinOut::kEeprom28, PinOut::kEprom28, PinOut::kEprom28Ce,
                            PinOut::kEprom28Pgm, PinOut::kJedec32}) {
    for (const int package : {24, 28, 32}) {
      for (const uint32_t size : {1000u, 2048u, 16384u, 65536u, 524288u}) {
        ChipDatasheet model;
        model.Name = "T";
        model.Pins = pins;
        model.Package = package;
        model.Size = size;
        models.push_back(model);
      }
    }
  }
  for (const ChipDatasheet& model : models) {
    SCOPED_TRACE(model.Name + " package " + std::to_string(model.Package) + " pin-out " +
                 std::to_string(static_cast<int>(model.Pins)) + " size " + std::to_string(model.Size));
    const SocketDecoder decoder(model);
    for (int i = 0; i < 2000; ++i) {
      SocketLines lines;
      lines.TopRegister = static_cast<uint8_t>(random());
      lines.HighRegister = static_cast<uint8_t>(random());
      lines.LineRegister = static_cast<uint8_t>(random());
      lines.LowRegister = static_cast<uint8_t>(random());
      lines.PowerRegister = static_cast<uint8_t>(random());
      lines.DataRegister = static_cast<uint8_t>(random());
      lines.VccMillivolts = voltages[random() % std::size(voltages)];
      lines.VppMillivolts = voltages[random() % std::size(voltages)];
      const std::string expected = Describe(ReadChipPins(lines, model));
      const std::string decoded = Describe(decoder.Decode(lines));
      if (decoded != expected) {
        ADD_FAILURE() << "registers " << int{lines.TopRegister} << " " << int{lines.HighRegister} << " "
                      << int{lines.LineRegister} << " " << int{lines.LowRegister} << " " << int{lines.PowerRegister}
                      << ": " << decoded << " instead of " << expected;
        break;
      }
    }
  }
}

// A data read finds the pins of the last register write; lines that
// changed since (as an observer may ask with) are decoded anew.
TEST(SocketDecoderTest, ADataReadAtOtherLinesThanTheLastWriteReadsThoseLines) {
  ModelChip chip(*FindChipDatasheet("AT28C64"));
  chip.SetContents({0x11, 0x22, 0x33});
  SocketLines lines;
  lines.TopRegister = 0x80;  // the 28-pin supply switch; /CE and /OE low
  lines.VccMillivolts = 5000;
  lines.LowRegister = 1;
  chip.Drive(lines);
  EXPECT_EQ(chip.DataOutput(lines), std::optional<uint8_t>(0x22));
  lines.LowRegister = 2;
  EXPECT_EQ(chip.DataOutput(lines), std::optional<uint8_t>(0x33));
  lines.LineRegister = 0x80;  // /OE high: the outputs are off
  EXPECT_EQ(chip.DataOutput(lines), std::nullopt);
}

}  // namespace

}  // namespace zevode
