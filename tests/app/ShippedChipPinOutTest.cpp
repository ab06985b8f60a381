#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/DeviceSelection.h"
#include "backend/SimulatedChip.h"
#include "devices/DeviceLibrary.h"
#include "link/LinkCommandScope.h"
#include "link/ProgrammerCommands.h"
#include "link/Timing.h"
#include "sim/ModelChip.h"
#include "support/LinkFixture.h"
#include "support/PageWriter.h"
#include "support/ShippedData.h"

namespace zevode {

// Every chip of the shipped library, wired as its maker's datasheet says,
// against the programmer's line mapping: read back through the read sequence,
// and written through the write sequence as the programming algorithm drives
// it (the programming voltage stays off). A chip whose pins the mapping does
// not fit shows up here as bytes that read wrong.

namespace {

struct Datasheet {
  const char* Chip;
  PinOut Pins;
};

// From the makers' datasheets (DIP packages).
constexpr Datasheet kDatasheets[] = {
    // 24 pins, 2816 style: A8 on 23, A9 on 22, A10 on 19, /WE on 21.
    {"AT28C16", PinOut::kEeprom24},
    {"28C16A", PinOut::kEeprom24},
    {"M28C16", PinOut::kEeprom24},
    // 28 pins, 28C64/28C256 style: pin 1 RDY/BUSY, NC or A14; A13 (or NC)
    // on 26; /WE on 27.
    {"AT28C17", PinOut::kEeprom28},
    {"28C17A", PinOut::kEeprom28},
    {"AT28C64", PinOut::kEeprom28},
    {"AT28C64B", PinOut::kEeprom28},
    {"CAT28C64B", PinOut::kEeprom28},
    {"28C64A", PinOut::kEeprom28},
    {"M28C64", PinOut::kEeprom28},
    {"X28C64", PinOut::kEeprom28},
    {"AT28C256", PinOut::kEeprom28},
    {"AT28HC256", PinOut::kEeprom28},
    {"CAT28C256", PinOut::kEeprom28},
    {"X28C256", PinOut::kEeprom28},
    {"X28HC256", PinOut::kEeprom28},
    {"AT29C256", PinOut::kEeprom28},
    // 28 pins, 27C512 style: A15 on 1, A14 on 27, OE/Vpp on 22.
    {"W27C512", PinOut::kEprom28},
    {"W27E512", PinOut::kEprom28},
    // 28 pins, 27C256 style: Vpp on 1, A14 on 27.
    {"W27E257", PinOut::kEprom28Ce},
    // 32 pins, JEDEC: A16 on 2, A17 (or NC) on 30, A18 (NC or Vpp) on 1,
    // /WE or /PGM on 31.
    {"AT28C010", PinOut::kJedec32},
    {"AT28C040", PinOut::kJedec32},
    {"AT29C512", PinOut::kJedec32},
    {"AT29C010A", PinOut::kJedec32},
    {"AT29C020", PinOut::kJedec32},
    {"AT29C040A", PinOut::kJedec32},
    {"SST29EE512", PinOut::kJedec32},
    {"SST29EE010", PinOut::kJedec32},
    {"SST29EE020", PinOut::kJedec32},
    {"W27C010", PinOut::kJedec32},
    {"W27C020", PinOut::kJedec32},
    {"W29EE011", PinOut::kJedec32},
    {"W29C020", PinOut::kJedec32},
    {"X28C512", PinOut::kJedec32},
    {"X28C010", PinOut::kJedec32},
};

const Datasheet* DatasheetOf(const std::string& chip) {
  for (const Datasheet& sheet : kDatasheets) {
    if (chip == sheet.Chip) return &sheet;
  }
  return nullptr;
}

// A telltale pattern that differs within every 256-byte page and between pages.
uint8_t Pattern(uint32_t address) {
  return static_cast<uint8_t>((address * 7) ^ (address >> 8) ^ (address >> 16) ^ 0x5A);
}

// Every byte of the first 64 KB, where address lines 0 to 15 all change;
// above it, both ends of every further 64 KB, which tell lines 16 to 18.
std::vector<uint32_t> AddressesToRead(uint32_t size) {
  constexpr uint32_t kBlock = 65536;
  constexpr uint32_t kEnd = 256;
  std::vector<uint32_t> addresses;
  for (uint32_t a = 0; a < size && a < kBlock; ++a) addresses.push_back(a);
  for (uint32_t block = kBlock; block < size; block += kBlock) {
    for (uint32_t a = 0; a < kEnd; ++a) addresses.push_back(block + a);
    for (uint32_t a = kBlock - kEnd; a < kBlock; ++a) addresses.push_back(block + a);
  }
  return addresses;
}

struct Outcome {
  uint32_t WrongBytes = 0;  // of the bytes read through the read sequence
  uint32_t Attempted = 0;   // bytes written
  uint32_t Written = 0;     // of them, bytes that the chip then held
  uint32_t Changed = 0;     // of them, bytes that no longer held the pattern
  bool Completed = false;   // polling saw the pages' last bytes
  bool Erased = false;      // the chip's erase left every byte 0xFF
};

class ShippedChipPinOutTest : public LinkFixture {
 protected:
  // The library's chips as the lists offer them.
  std::vector<DeviceRecord> ShippedChips() {
    dir.Write("EEP_LIST.CSV", ReadWholeFile(ShippedDataPath("EEP_LIST.CSV")));
    std::vector<DeviceRecord> chips;
    EXPECT_EQ(FillManufacturerList(session), 0);
    const size_t manufacturers = ui.ListTexts(ControlId::kManufacturerList).size();
    for (size_t m = 0; m < manufacturers; ++m) {
      session.settings.ManufIndex = static_cast<int>(m);
      EXPECT_EQ(FillDeviceList(session), 0);
      const size_t devices = ui.ListTexts(ControlId::kDeviceList).size();
      for (size_t d = 0; d < devices; ++d) {
        session.settings.DeviceIndex = static_cast<int>(d);
        EXPECT_EQ(LoadSelectedDevice(session), 0);
        chips.push_back(session.device);
      }
    }
    return chips;
  }

  // Reads the chip, then writes the last bytes of it (one page, or
  // eight bytes of a chip that writes single bytes) as the programming
  // algorithm does: the protection switched off first where the chip allows
  // it, each page awaited by polling its last byte, or by the fixed
  // programming time of a high-voltage chip. Then erases the chip as the
  // erase before programming does, where the chip has an erase time.
  Outcome ReadWriteErase(const DeviceRecord& device, const ChipDatasheet& model) {
    session.device = device;
    BoxConfig config;
    config.KeepTrace = false;  // millions of exchanges
    ProgrammerBox& box = PlugBox(config);
    auto owned = std::make_unique<ModelChip>(model);
    chip = owned.get();
    std::vector<uint8_t> contents(model.Size);
    for (uint32_t a = 0; a < model.Size; ++a) contents[a] = Pattern(a);
    chip->SetContents(contents);
    box.InsertChip(std::move(owned));

    Outcome outcome;
    LinkCommandScope command(session.link);
    EnterIdle(session);
    PowerUp(session);
    session.files.ChipAddress = 0;
    InvalidateAddressCache(session);
    StartReading(session);
    for (const uint32_t a : AddressesToRead(device.MemorySize)) {
      if (ReadByteAt(session, a) != contents[a]) ++outcome.WrongBytes;
    }
    EndReading(session);

    const uint32_t count = device.Pagesize > 1 ? device.Pagesize : 8;
    const uint32_t start = device.MemorySize - count;
    std::vector<uint8_t> data(count);
    for (uint32_t i = 0; i < count; ++i) data[i] = static_cast<uint8_t>(~Pattern(start + i) & 0x7F);
    outcome.Attempted = count;
    PageWriter writer(session);
    writer.DisableProtection();
    outcome.Completed = writer.Write(start, data);
    PowerDown(session);

    for (uint32_t i = 0; i < count; ++i) {
      if (chip->Contents()[start + i] == data[i]) ++outcome.Written;
      if (chip->Contents()[start + i] != contents[start + i]) ++outcome.Changed;
    }
    if (device.EraseLoops > 0) {
      Erase();
      outcome.Erased = chip->Contents() == std::vector<uint8_t>(model.Size, 0xFF);
    }
    EXPECT_FALSE(session.link.LinkFailed);
    EXPECT_TRUE(chip->Violations().empty());
    for (const uint8_t code : {0, 2, 4, 6, 8, 10}) EXPECT_EQ(box.Register(code), 0) << "register " << int{code};
    return outcome;
  }

  // The programming voltage with the write-enable line held active, or
  // the six-command erase at 5555/2AAA.
  void Erase() {
    const DeviceRecord& device = session.device;
    if (device.VppCode > 0) {
      PowerUpWithVpp(session);
      ChipEnable(session, Line::kActive);
      WriteEnableLow(session);
      TimerPulses(session, device.EraseLoops);
      WriteEnableHigh(session);
      ChipEnable(session, Line::kInactive);
      session.link.Reg8Shadow &= 0xC0;
      ExchangeByte(session, kCodePower, session.link.Reg8Shadow);
    } else {
      PowerUp(session);
      ChipEnable(session, Line::kActive);
      for (const auto& [address, byte] : {std::pair{0x5555u, 0xAA}, {0x2AAAu, 0x55}, {0x5555u, 0x80},
                                          {0x5555u, 0xAA}, {0x2AAAu, 0x55}, {0x5555u, 0x10}}) {
        session.files.ChipAddress = address;
        WriteByteInPage(session, static_cast<uint8_t>(byte));
      }
      ChipEnable(session, Line::kInactive);
      TimerPulses(session, device.EraseLoops);
    }
    PowerDown(session);
  }

  ModelChip* chip = nullptr;
};

TEST_F(ShippedChipPinOutTest, EveryShippedChipWiredAsItsDatasheetSaysFitsTheMapping) {
  const std::vector<DeviceRecord> chips = ShippedChips();
  ASSERT_GE(chips.size(), 30u);
  for (const DeviceRecord& device : chips) {
    SCOPED_TRACE(device.ChipName);
    const Datasheet* sheet = DatasheetOf(device.ChipName);
    ASSERT_NE(sheet, nullptr) << "a shipped chip whose pin-out was not checked";
    // With Chip=auto the simulated box builds the chip with this pin-out.
    const ChipDatasheet model = DatasheetFromDevice(device);
    EXPECT_EQ(model.Pins, sheet->Pins);

    const Outcome outcome = ReadWriteErase(device, model);
    EXPECT_EQ(outcome.WrongBytes, 0u);
    if (device.VppCode > 120) {
      // The programming voltage stays off while programming: a high-voltage
      // EPROM takes nothing, whatever the fixed programming time.
      EXPECT_EQ(outcome.Changed, 0u);
    } else {
      EXPECT_TRUE(outcome.Completed);
      EXPECT_EQ(outcome.Written, outcome.Attempted);
    }
    EXPECT_EQ(outcome.Erased, device.EraseLoops > 0);
  }
  EXPECT_TRUE(ui.Notices().empty());
}

// Why the W27E257 is not shipped: the 32 KB mapping puts A14 on pin 1, its
// Vpp, and holds pin 27, its A14, high as the write-enable line.
TEST_F(ShippedChipPinOutTest, A27C256StyleChipReachesOnlyItsUpperHalf) {
  DeviceRecord device;
  device.ChipName = "W27E257";
  device.Package = 28;
  device.VppMillivolts = 14000;
  device.VppCode = 140;
  device.Method = ChipMethod::kHighVoltage;
  device.VccMillivolts = 5000;
  device.VccCode = 100;
  device.Programtime = 100;
  device.ProgramLoops = 1;
  device.Erasetime = 100000;
  device.EraseLoops = 1176;
  device.MemorySize = 32768;
  device.Pagesize = 1;
  const ChipDatasheet model = DatasheetFromDevice(device);
  ASSERT_EQ(model.Pins, DatasheetOf("W27E257")->Pins);
  const Outcome outcome = ReadWriteErase(device, model);
  EXPECT_EQ(outcome.WrongBytes, 16384u);
  EXPECT_EQ(outcome.Changed, 0u);
  for (const DeviceRecord& shipped : ShippedChips()) EXPECT_NE(shipped.ChipName, "W27E257");
}

}  // namespace

}  // namespace zevode
