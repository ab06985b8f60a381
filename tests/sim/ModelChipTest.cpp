#include "sim/ModelChip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/SocketDriver.h"
#include "sim/ChipImage.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Kinds = std::vector<ChipViolationKind>;

// A byte that differs for every address bit, so that a wrong address line shows.
uint8_t Pattern(uint32_t address) {
  return static_cast<uint8_t>(((address ^ (address >> 8) ^ (address >> 16)) * 0x1D + (address >> 8) * 3 + 0x33));
}

const ChipDatasheet& Model(const std::string& name) {
  const ChipDatasheet* model = FindChipDatasheet(name);
  EXPECT_NE(model, nullptr) << name;
  return *model;
}

// A box with one chip of the named model in its socket, filled with a
// telltale 0xCC, and a driver for its package and size.
struct Rig {
  explicit Rig(const std::string& name, const ChipOptions& options = {}, uint8_t fill = 0xCC, BoxConfig config = {})
      : model(Model(name)), box(std::move(config)), drive(box, model.Package, model.Size) {
    auto owned = std::make_unique<ModelChip>(model, options);
    chip = owned.get();
    chip->SetContents(std::vector<uint8_t>(model.Size, fill));
    box.InsertChip(std::move(owned));
  }
  Kinds Violations() const {
    Kinds kinds;
    for (const ChipViolation& violation : chip->Violations()) kinds.push_back(violation.Kind);
    return kinds;
  }

  const ChipDatasheet& model;
  ProgrammerBox box;
  SocketDriver drive;
  ModelChip* chip = nullptr;
};

TEST(ModelChipTest, DecodesTheAddressFromTheRegisterBitsOfItsPackageAndSize) {
  struct Case {
    const char* chip;
    uint8_t low, high, top, power;
    uint32_t address;
  };
  const Case cases[] = {
      {"AT28C64", 0x34, 0xF2, 0x8F, 0x00, 0x1234},   // 28 pins, 8 KB: A13..A15 held high
      {"AT28C256", 0x00, 0xC0, 0x8F, 0x00, 0x4000},  // 28 pins, 32 KB: A14 arrives on bit 7
      {"AT28C256", 0x00, 0x40, 0x8F, 0x00, 0x0000},
      {"AT28C256", 0xFF, 0xFF, 0x8F, 0x00, 0x7FFF},
      {"AT28C16", 0xFF, 0x0F, 0x4F, 0x00, 0x07FF},   // 24 pins, 2 KB: /WE on bit 3
      {"AT28C16", 0x00, 0x0D, 0x4F, 0x00, 0x0500},
      {"AT28C040", 0x00, 0x00, 0x4C, 0x80, 0x40000}, // 512 KB: A18 on top bit 3
      {"AT28C040", 0x00, 0x00, 0x44, 0x80, 0x00000}, // top bit 2 reaches no pin
      {"AT28C040", 0x21, 0x43, 0x4B, 0x80, 0x74321},
      {"AT29C010A", 0x00, 0x00, 0x4F, 0x80, 0x10000},
      {"AT29C010A", 0x00, 0x00, 0x4E, 0x80, 0x00000},
      {"W29C020", 0x00, 0x00, 0x4F, 0x80, 0x30000},
      {"W29C020", 0x00, 0x00, 0x4D, 0x80, 0x10000},
      {"W27C512", 0x00, 0x80, 0x8F, 0x00, 0x8000},   // 27C512 pin-out: A15 on pin 1, A14 on pin 27
      {"W27C512", 0x00, 0x40, 0x8F, 0x00, 0x4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chip << " address 0x" << std::hex << c.address);
    Rig rig(c.chip);
    std::vector<uint8_t> contents(rig.model.Size);
    for (uint32_t a = 0; a < rig.model.Size; ++a) contents[a] = Pattern(a);
    rig.chip->SetContents(contents);
    rig.drive.Levels(100, 0);
    rig.drive.Put(8, c.power);
    rig.drive.Put(0, c.top);
    rig.drive.Put(2, c.high);
    rig.drive.Put(6, c.low);
    rig.drive.Put(4, 0x00);
    EXPECT_EQ(rig.drive.ReadData(), Pattern(c.address));
    EXPECT_TRUE(rig.chip->Violations().empty());
  }
}

TEST(ModelChipTest, EveryModelReadsBackThroughTheProgrammersMapping) {
  for (const ChipDatasheet& model : ChipDatasheets()) {
    SCOPED_TRACE(model.Name);
    Rig rig(model.Name);
    std::vector<uint8_t> contents(model.Size);
    for (uint32_t a = 0; a < model.Size; ++a) contents[a] = Pattern(a);
    rig.chip->SetContents(contents);
    rig.drive.PowerUp();
    std::vector<uint32_t> addresses = {0, model.Size - 1, 0x5555 & (model.Size - 1)};
    for (uint32_t bit = 1; bit < model.Size; bit <<= 1) addresses.push_back(bit);
    for (const uint32_t address : addresses) {
      EXPECT_EQ(rig.drive.ReadAt(address), Pattern(address)) << std::hex << address;
    }
    rig.drive.PowerDown();
    EXPECT_TRUE(rig.chip->Violations().empty());
    EXPECT_EQ(rig.chip->Contents(), contents);  // reading wrote nothing
  }
}

TEST(ModelChipTest, DrivesTheDataLinesOnlyWhenSuppliedWithinToleranceAndEnabled) {
  struct Case {
    const char* what;
    uint8_t vcc;
    bool supply, chipEnable, outputEnable;
    uint8_t vpp;
    uint8_t seen;
  };
  const Case cases[] = {
      {"5.0 V, enabled", 100, true, true, true, 0, 0x3C},
      {"4.5 V", 90, true, true, true, 0, 0x3C},
      {"5.5 V", 110, true, true, true, 0, 0x3C},
      {"4.45 V", 89, true, true, true, 0, 0x5A},
      {"5.55 V", 111, true, true, true, 0, 0x5A},
      {"switch open", 100, false, true, true, 0, 0x5A},
      {"chip enable high", 100, true, false, true, 0, 0x5A},
      {"output enable high", 100, true, true, false, 0, 0x5A},
      {"12 V on the OE pin", 100, true, true, true, 120, 0x5A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig("AT28C256");
    std::vector<uint8_t> contents(rig.model.Size, 0xCC);
    contents[0x0123] = 0x3C;
    rig.chip->SetContents(contents);
    rig.drive.Put(10, 0x5A);  // shows through wherever the chip does not drive
    rig.drive.Levels(c.vcc, c.vpp);
    rig.drive.Supply(c.supply);
    rig.drive.VppSwitch(c.vpp != 0);
    rig.drive.Bits(2, 0x40, true);
    rig.drive.Address(0x0123);
    rig.drive.ChipEnable(c.chipEnable);
    rig.drive.OutputEnable(c.outputEnable);
    EXPECT_EQ(rig.drive.ReadData(), c.seen);
    EXPECT_EQ(rig.chip->Supplied(), c.supply && c.vcc >= 90 && c.vcc <= 110);
  }
}

TEST(ModelChipTest, ByteWriteStartsTheCycleAtOnceAndIgnoresWritesDuringIt) {
  Rig rig("AT28C16");
  rig.drive.PowerUp();
  rig.drive.CommandWrite(0x123, 0x5A);
  rig.drive.CommandWrite(0x124, 0x77);  // the chip is busy: not taken
  EXPECT_EQ(rig.drive.ReadAt(0x123), 0xDA);
  rig.drive.Wait(1000);
  EXPECT_EQ(rig.drive.ReadAt(0x123), 0x5A);
  EXPECT_EQ(rig.drive.ReadAt(0x124), 0xCC);
  rig.drive.PowerDown();
  EXPECT_TRUE(rig.chip->Violations().empty());
}

TEST(ModelChipTest, PageLoadEndsWhenTheLoadWindowPassesWithoutAByte) {
  Rig rig("AT28C256");
  rig.drive.PowerUp();
  rig.drive.ChipEnable(true);
  rig.drive.PageByte(0x1000, 0x11);
  rig.drive.PageByte(0x1001, 0x22);
  rig.drive.PageByte(0x103F, 0x33);
  rig.drive.PageByte(0x1041, 0x44);  // another page: taken at its offset in the first
  rig.drive.ChipEnable(false);
  rig.drive.Wait(10150);
  EXPECT_FALSE(rig.chip->Busy());
  const std::vector<uint8_t>& cells = rig.chip->Contents();
  EXPECT_EQ(cells[0x1000], 0x11);
  EXPECT_EQ(cells[0x1001], 0x44);
  EXPECT_EQ(cells[0x1002], 0xCC);  // not loaded: kept on a 28C page
  EXPECT_EQ(cells[0x103F], 0x33);
  EXPECT_EQ(cells[0x1041], 0xCC);

  // A pause longer than 150 us ends the load: the next byte meets a busy chip.
  rig.drive.ChipEnable(true);
  rig.drive.PageByte(0x2000, 0x55);
  rig.drive.Wait(160);
  rig.drive.PageByte(0x2001, 0x66);
  rig.drive.ChipEnable(false);
  rig.drive.Wait(10000);
  EXPECT_EQ(rig.chip->Contents()[0x2000], 0x55);
  EXPECT_EQ(rig.chip->Contents()[0x2001], 0xCC);
}

TEST(ModelChipTest, DataPollingShowsDq7ComplementedUntilTheCycleEnds) {
  for (const char* name : {"AT28C256", "AT28C010"}) {
    SCOPED_TRACE(name);
    Rig rig(name);
    rig.drive.PowerUp();
    rig.drive.CommandWrite(0x100, 0x3C);
    const uint64_t written = rig.box.ClockMicroseconds();
    const uint8_t first = rig.drive.ReadAt(0x100);
    const uint8_t second = rig.drive.ReadAt(0x100);
    EXPECT_EQ(first & 0xBF, 0xBC & 0xBF);
    if (rig.model.ToggleBit) {
      EXPECT_NE(first & 0x40, second & 0x40);  // DQ6 toggles from read to read
    } else {
      EXPECT_EQ(first, 0xBC);
      EXPECT_EQ(second, 0xBC);
    }
    EXPECT_EQ(rig.drive.ReadAt(0x0000) & 0x80, 0x80);  // any address shows the status
    // The cycle runs 10 ms from the end of the 150 us load window.
    rig.drive.Wait(written + 150 + 9800 - rig.box.ClockMicroseconds());
    EXPECT_EQ(rig.drive.ReadAt(0x100) & 0x80, 0x80);
    rig.drive.Wait(300);
    EXPECT_EQ(rig.drive.ReadAt(0x100), 0x3C);
  }
}

// The three-command prefix, the six-command disable and the erase on one chip.
TEST(ModelChipTest, SoftwareDataProtectionGuardsWritesAndSurvivesPowerOff) {
  Rig rig("AT28C256");
  EXPECT_FALSE(rig.chip->Protected());  // shipped off
  rig.drive.PowerUp();
  rig.drive.CommandWrite(0x5555, 0xAA);
  rig.drive.CommandWrite(0x2AAA, 0x55);
  rig.drive.CommandWrite(0x5555, 0xA0);
  rig.drive.ChipEnable(true);
  rig.drive.PageByte(0x0010, 0x77);
  rig.drive.ChipEnable(false);
  rig.drive.Wait(10200);
  EXPECT_TRUE(rig.chip->Protected());
  EXPECT_EQ(rig.chip->Contents()[0x0010], 0x77);
  EXPECT_EQ(rig.chip->Contents()[0x5555], 0xCC);  // command bytes are not stored
  EXPECT_EQ(rig.chip->Contents()[0x2AAA], 0xCC);

  // Unprefixed while protected: the write timer runs, nothing is stored.
  rig.drive.CommandWrite(0x0011, 0x88);
  EXPECT_EQ(rig.drive.ReadAt(0x0011), 0x08);
  rig.drive.Wait(10200);
  EXPECT_EQ(rig.drive.ReadAt(0x0011), 0xCC);

  rig.drive.PowerDown();
  rig.drive.PowerUp();
  EXPECT_TRUE(rig.chip->Protected());

  // The chip erase leaves the protection on.
  for (const auto& [address, data] : {std::pair{0x5555u, 0xAA}, {0x2AAAu, 0x55}, {0x5555u, 0x80},
                                      {0x5555u, 0xAA}, {0x2AAAu, 0x55}, {0x5555u, 0x10}}) {
    rig.drive.CommandWrite(address, static_cast<uint8_t>(data));
  }
  rig.drive.Wait(20100);
  EXPECT_EQ(rig.chip->Contents(), std::vector<uint8_t>(rig.model.Size, 0xFF));
  EXPECT_TRUE(rig.chip->Protected());

  for (const auto& [address, data] : {std::pair{0x5555u, 0xAA}, {0x2AAAu, 0x55}, {0x5555u, 0x80},
                                      {0x5555u, 0xAA}, {0x2AAAu, 0x55}, {0x5555u, 0x20}}) {
    rig.drive.CommandWrite(address, static_cast<uint8_t>(data));
  }
  rig.drive.Wait(10200);
  EXPECT_FALSE(rig.chip->Protected());
  rig.drive.CommandWrite(0x0011, 0x88);
  rig.drive.Wait(10200);
  EXPECT_EQ(rig.drive.ReadAt(0x0011), 0x88);
  rig.drive.PowerDown();
  EXPECT_TRUE(rig.chip->Violations().empty());
}

TEST(ModelChipTest, UnlockAddressesAreMaskedToTheChipsAddressLines) {
  // An 8 KB chip takes the sequence at 1555/0AAA and at 5555/2AAA alike.
  for (const auto& [a, b] : {std::pair{0x1555u, 0x0AAAu}, {0x5555u, 0x2AAAu}}) {
    Rig rig("AT28C64B");
    rig.drive.PowerUp();
    rig.drive.CommandWrite(a, 0xAA);
    rig.drive.CommandWrite(b, 0x55);
    rig.drive.CommandWrite(a, 0xA0);
    rig.drive.Wait(10200);
    EXPECT_TRUE(rig.chip->Protected()) << std::hex << a;
    EXPECT_EQ(rig.chip->Contents(), std::vector<uint8_t>(rig.model.Size, 0xCC));
  }
  // A broken sequence is data: each byte is written.
  Rig rig("AT28C64B");
  rig.drive.PowerUp();
  rig.drive.CommandWrite(0x1555, 0xAA);
  rig.drive.CommandWrite(0x1556, 0x55);
  rig.drive.Wait(10200);
  EXPECT_FALSE(rig.chip->Protected());
  EXPECT_EQ(rig.chip->Contents()[0x1555], 0xAA);
  EXPECT_EQ(rig.chip->Contents()[0x1556], 0x55);
}

TEST(ModelChipTest, AChipWithoutTheEraseCommandIsNotErasedByIt) {
  Rig rig("AT28C010");
  rig.drive.PowerUp();
  for (const auto& [address, data] : {std::pair{0x5555u, 0xAA}, {0x2AAAu, 0x55}, {0x5555u, 0x80},
                                      {0x5555u, 0xAA}, {0x2AAAu, 0x55}, {0x5555u, 0x10}}) {
    rig.drive.CommandWrite(address, static_cast<uint8_t>(data));
  }
  rig.drive.Wait(20100);
  EXPECT_EQ(rig.chip->Contents()[0x0000], 0xCC);
  EXPECT_EQ(rig.chip->Contents()[0x5555], 0x10);  // the bytes went in as one page load
}

// Loads a sector after the protection prefix.
void LoadSector(Rig& rig, const std::vector<std::pair<uint32_t, uint8_t>>& bytes, bool prefix = true) {
  if (prefix) {
    rig.drive.CommandWrite(0x5555, 0xAA);
    rig.drive.CommandWrite(0x2AAA, 0x55);
    rig.drive.CommandWrite(0x5555, 0xA0);
  }
  rig.drive.ChipEnable(true);
  for (const auto& [address, data] : bytes) rig.drive.PageByte(address, data);
  rig.drive.ChipEnable(false);
  rig.drive.Wait(10300);
}

// What a page load split by a preemption of the PC does: the load window
// runs out after the first byte, the chip writes what it has, and the rest
// of the page arrives while it is busy and is lost. A 28C page keeps the
// old bytes there; a Winbond sector is rewritten whole, the rest erased.
// Polling the page's last byte then never sees it.
TEST(ModelChipTest, APageSplitByAPreemptionKeepsOnlyItsFirstByte) {
  struct Case {
    const char* chip;
    const char* fault;
    std::vector<uint8_t> page;  // the four bytes at 0x100 afterwards
    uint8_t rest;               // the byte at 0x104 afterwards
  };
  const Case cases[] = {
      {"AT28C256", "none", {0x11, 0x12, 0x13, 0x14}, 0xCC},
      {"AT28C256", "preempt=500", {0x11, 0xCC, 0xCC, 0xCC}, 0xCC},
      {"AT28C256", "preempt=100", {0x11, 0x12, 0x13, 0x14}, 0xCC},  // within the 150 us window
      {"W29EE011", "none", {0x11, 0x12, 0x13, 0x14}, 0xFF},
      {"W29EE011", "preempt=500", {0x11, 0xFF, 0xFF, 0xFF}, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chip << " " << c.fault);
    BoxConfig config;
    config.Fault = *ParseBoxFault(c.fault);
    Rig rig(c.chip, {}, 0xCC, config);
    rig.drive.PowerUp();
    rig.chip->SetProtected(false);
    rig.drive.ChipEnable(true);
    for (uint8_t i = 0; i < 4; ++i) rig.drive.PageByte(0x100 + i, static_cast<uint8_t>(0x11 + i));
    rig.drive.ChipEnable(false);
    rig.drive.Wait(50000);
    const std::vector<uint8_t>& cells = rig.chip->Contents();
    EXPECT_EQ(std::vector<uint8_t>(cells.begin() + 0x100, cells.begin() + 0x104), c.page);
    EXPECT_EQ(cells[0x104], c.rest);
    EXPECT_EQ(cells[0x0FF], 0xCC);
    EXPECT_EQ(rig.drive.ReadAt(0x103) == 0x14, c.page[3] == 0x14);
    rig.drive.PowerDown();
    EXPECT_TRUE(rig.chip->Violations().empty());
  }
}

TEST(ModelChipTest, FlashRewritesWholeSectors) {
  // Protected from the factory: an unprefixed load stores nothing.
  Rig atmel("AT29C256");
  EXPECT_TRUE(atmel.chip->Protected());
  atmel.drive.PowerUp();
  LoadSector(atmel, {{0x0100, 0x12}}, false);
  EXPECT_EQ(atmel.chip->Contents(), std::vector<uint8_t>(atmel.model.Size, 0xCC));

  // Atmel: bytes not loaded are undefined, drawn from the seeded source.
  LoadSector(atmel, {{0x0100, 0x12}, {0x0101, 0x34}});
  const std::vector<uint8_t>& cells = atmel.chip->Contents();
  EXPECT_EQ(cells[0x0100], 0x12);
  EXPECT_EQ(cells[0x0101], 0x34);
  std::set<uint8_t> rest(cells.begin() + 0x0102, cells.begin() + 0x0140);
  EXPECT_GT(rest.size(), 8u);  // not a fill value
  EXPECT_EQ(cells[0x00FF], 0xCC);
  EXPECT_EQ(cells[0x0140], 0xCC);
  Rig again("AT29C256");
  again.drive.PowerUp();
  LoadSector(again, {{0x0100, 0x12}, {0x0101, 0x34}});
  EXPECT_EQ(again.chip->Contents(), cells);  // same seed, same bytes
  Rig otherSeed("AT29C256", ChipOptions{{}, nullptr, 7, nullptr});
  otherSeed.drive.PowerUp();
  LoadSector(otherSeed, {{0x0100, 0x12}, {0x0101, 0x34}});
  EXPECT_NE(otherSeed.chip->Contents(), cells);

  // Winbond: bytes not loaded become 0xFF; the 200 us load window holds a
  // pause of about 170 us between two bytes.
  Rig winbond("W29EE011");
  EXPECT_TRUE(winbond.chip->Protected());
  winbond.drive.PowerUp();
  winbond.drive.CommandWrite(0x5555, 0xAA);
  winbond.drive.CommandWrite(0x2AAA, 0x55);
  winbond.drive.CommandWrite(0x5555, 0xA0);
  winbond.drive.ChipEnable(true);
  winbond.drive.PageByte(0x0200, 0x5A);
  const uint64_t loaded = winbond.box.ClockMicroseconds();
  winbond.drive.Pause(130);
  winbond.drive.PageByte(0x0201, 0xA5);
  const uint64_t gap = winbond.box.ClockMicroseconds() - loaded;
  EXPECT_GT(gap, 150u);
  EXPECT_LT(gap, 200u);
  winbond.drive.ChipEnable(false);
  winbond.drive.Wait(10400);
  const std::vector<uint8_t>& flash = winbond.chip->Contents();
  EXPECT_EQ(flash[0x0200], 0x5A);
  EXPECT_EQ(flash[0x0201], 0xA5);
  EXPECT_EQ(std::vector<uint8_t>(flash.begin() + 0x202, flash.begin() + 0x280), std::vector<uint8_t>(0x7E, 0xFF));
  EXPECT_EQ(flash[0x01FF], 0xCC);
  EXPECT_EQ(flash[0x0280], 0xCC);
  EXPECT_TRUE(winbond.chip->Protected());
  winbond.drive.PowerDown();
  EXPECT_TRUE(winbond.chip->Violations().empty());
}

TEST(ModelChipTest, HighVoltageEraseNeedsTheVoltageAndTheFullPulse) {
  struct Case {
    const char* chip;
    uint8_t vpp;
    uint64_t held;
    bool erased;
  };
  const Case cases[] = {
      {"AT28C64", 120, 10100, true},   // /OE at 12 V, /WE low 10 ms
      {"AT28C64", 120, 5000, false},   // too short
      {"AT28C64", 100, 10100, false},  // 10 V is no erase voltage
      {"W27C512", 140, 100100, true},  // OE/Vpp at 14 V, /CE held 100 ms
      {"W27C512", 140, 50000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chip << " " << int(c.vpp) << " " << c.held);
    Rig rig(c.chip);
    rig.drive.PowerUpWithVpp(c.vpp);
    rig.drive.ChipEnable(true);
    rig.drive.WriteEnable(true);
    rig.drive.Wait(c.held);
    rig.drive.WriteEnable(false);
    rig.drive.ChipEnable(false);
    rig.drive.VppSwitch(false);
    rig.drive.PowerDown();
    EXPECT_EQ(rig.chip->Contents(), std::vector<uint8_t>(rig.model.Size, c.erased ? 0xFF : 0xCC));
    EXPECT_TRUE(rig.chip->Violations().empty());
  }
}

TEST(ModelChipTest, HighVoltageChipProgramsWithAFixedPulseAndNoPolling) {
  Rig rig("W27C512", {}, 0xFF);
  rig.drive.PowerUpWithVpp(120);
  rig.drive.Address(0x8123);
  rig.drive.Put(10, 0x3C);
  rig.drive.ChipEnable(true);
  rig.drive.Wait(100);
  rig.drive.ChipEnable(false);
  EXPECT_EQ(rig.chip->Contents()[0x8123], 0x3C);
  EXPECT_FALSE(rig.chip->Busy());
  rig.drive.Put(10, 0xF0);  // programming only clears bits
  rig.drive.ChipEnable(true);
  rig.drive.Wait(100);
  rig.drive.ChipEnable(false);
  EXPECT_EQ(rig.chip->Contents()[0x8123], 0x30);
  rig.drive.Put(10, 0x00);  // a pulse shorter than 100 us does not take
  rig.drive.ChipEnable(true);
  rig.drive.ChipEnable(false);
  EXPECT_EQ(rig.chip->Contents()[0x8123], 0x30);
  rig.drive.VppSwitch(false);

  // Without the programming voltage a write pulse changes nothing.
  rig.drive.CommandWrite(0x8124, 0x00);
  rig.drive.Wait(200);
  EXPECT_EQ(rig.chip->Contents()[0x8124], 0xFF);
  EXPECT_EQ(rig.drive.ReadAt(0x8123), 0x30);
  rig.drive.PowerDown();
  EXPECT_TRUE(rig.chip->Violations().empty());
}

TEST(ModelChipTest, RecordsElectricalMisuse) {
  struct Case {
    const char* what;
    const char* chip;
    void (*act)(SocketDriver&);
    Kinds expected;
  };
  const Case cases[] = {
      {"clean power-up, write and power-down", "AT28C256",
       [](SocketDriver& d) {
         d.PowerUp();
         d.CommandWrite(0x10, 0x01);
         d.Wait(10200);
         d.PowerDown();
       },
       {}},
      {"14 V on a 28C256", "AT28C256", [](SocketDriver& d) { d.PowerUpWithVpp(140); },
       {ChipViolationKind::kVppAboveLimit}},
      {"14 V on a W27C512", "W27C512", [](SocketDriver& d) { d.PowerUpWithVpp(140); }, {}},
      {"15 V on a W27C512", "W27C512", [](SocketDriver& d) { d.PowerUpWithVpp(150); },
       {ChipViolationKind::kVppAboveLimit}},
      {"write without supply", "AT28C256",
       [](SocketDriver& d) {
         d.Bits(2, 0x40, true);
         d.OutputEnable(false);
         d.CommandWrite(0x10, 0x01);
         d.CommandWrite(0x11, 0x01);
       },
       {ChipViolationKind::kWriteUnpowered, ChipViolationKind::kWriteUnpowered}},
      {"programming voltage before the supply", "AT28C64",
       [](SocketDriver& d) {
         d.Levels(0, 120);
         d.VppSwitch(true);
       },
       {ChipViolationKind::kVppWithoutSupply}},
      {"6.5 V supply", "AT28C256", [](SocketDriver& d) { d.PowerUp(130); }, {ChipViolationKind::kSupplyAboveLimit}},
      {"28-pin chip through the 24-pin switch", "AT28C256",
       [](SocketDriver& d) {
         d.Levels(100, 0);
         d.Bits(0, 0x40, true);
       },
       {ChipViolationKind::kWrongSupplySwitch}},
      {"24-pin chip through the 28-pin switch", "AT28C16",
       [](SocketDriver& d) {
         d.Levels(100, 0);
         d.Bits(0, 0x80, true);
       },
       {ChipViolationKind::kWrongSupplySwitch}},
      {"24-pin chip through the 32-pin switch", "AT28C16",
       [](SocketDriver& d) {
         d.Levels(100, 0);
         d.Bits(8, 0x80, true);
       },
       {ChipViolationKind::kWrongSupplySwitch}},
      {"32-pin chip: top bit 6 is its /WE, bit 7 a wrong switch", "AT28C040",
       [](SocketDriver& d) {
         d.PowerUp();
         d.Bits(0, 0x80, true);
       },
       {ChipViolationKind::kWrongSupplySwitch}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.chip);
    c.act(rig.drive);
    EXPECT_EQ(rig.Violations(), c.expected);
  }
  EXPECT_STREQ(ViolationText(ChipViolationKind::kWriteUnpowered), "write while unpowered");
}

TEST(ModelChipTest, ChipFaultsFromTheBoxConfiguration) {
  const auto fault = [](const std::string& text) {
    ChipOptions options;
    options.Fault = *ParseBoxFault(text);
    return options;
  };
  {
    SCOPED_TRACE("never-completes");
    Rig rig("AT28C256", fault("never-completes"));
    rig.drive.PowerUp();
    rig.drive.CommandWrite(0x10, 0x01);
    rig.drive.Wait(100000);
    EXPECT_EQ(rig.drive.ReadAt(0x10), 0x81);
    rig.drive.PowerDown();
    rig.drive.PowerUp();
    EXPECT_EQ(rig.drive.ReadAt(0x10), 0xCC);  // cut off by the power-down, nothing stored
  }
  {
    SCOPED_TRACE("slow-chip");
    Rig rig("AT28C256", fault("slow-chip"));
    rig.drive.PowerUp();
    rig.drive.CommandWrite(0x10, 0x01);
    rig.drive.Wait(10200);
    EXPECT_EQ(rig.drive.ReadAt(0x10), 0x81);
    rig.drive.Wait(30000);
    EXPECT_EQ(rig.drive.ReadAt(0x10), 0x01);
  }
  {
    SCOPED_TRACE("stuck-bit");
    Rig rig("AT28C256", fault("stuck-bit=123:81"), 0xFF);
    rig.drive.PowerUp();
    EXPECT_EQ(rig.drive.ReadAt(0x0123), 0x7E);
    EXPECT_EQ(rig.drive.ReadAt(0x0122), 0xFF);
    EXPECT_EQ(rig.chip->Contents()[0x0123], 0xFF);  // the cell holds it; the read is stuck
  }
  {
    SCOPED_TRACE("factory-protected");
    EXPECT_TRUE(Rig("AT28C256", fault("factory-protected")).chip->Protected());
    EXPECT_FALSE(Rig("AT28C256").chip->Protected());
    EXPECT_FALSE(Rig("AT28C16", fault("factory-protected")).chip->Protected());  // it has no protection
  }
}

// An image held in memory, changed by the test as a user would edit the file.
class HeldImage : public ChipImage {
 public:
  std::optional<std::vector<uint8_t>> ReadIfChanged(uint32_t size) override {
    if (!changed) return std::nullopt;
    changed = false;
    std::vector<uint8_t> read = bytes;
    read.resize(size, 0xFF);
    return read;
  }
  bool Keep(const std::vector<uint8_t>& kept) override {
    bytes = kept;
    ++keeps;
    return true;
  }
  std::vector<uint8_t> bytes;
  bool changed = true;
  int keeps = 0;
};

TEST(ModelChipTest, TheImageIsReadWhenItChangedAndKeptWhenTheCellsChanged) {
  auto image = std::make_shared<HeldImage>();
  image->bytes = {1, 2, 3};
  ChipOptions options;
  options.Image = image;
  auto chip = std::make_unique<ModelChip>(Model("AT28C16"), options);
  EXPECT_EQ(chip->Contents()[0], 0x01);
  EXPECT_EQ(chip->Contents()[2], 0x03);
  EXPECT_EQ(chip->Contents()[3], 0xFF);  // a short image is padded
  ModelChip* socket = chip.get();
  ProgrammerBox box;
  box.InsertChip(std::move(chip));
  SocketDriver drive(box, 24, 2048);
  drive.PowerUp();
  drive.PowerDown();
  EXPECT_EQ(image->keeps, 0);  // nothing written, nothing kept
  drive.PowerUp();
  drive.CommandWrite(0x10, 0x5A);
  drive.Wait(1100);
  EXPECT_EQ(image->keeps, 0);  // not before the supply goes off
  drive.PowerDown();
  ASSERT_EQ(image->keeps, 1);
  EXPECT_EQ(image->bytes, socket->Contents());
  EXPECT_EQ(image->bytes[0x10], 0x5A);
  // Changed while the chip was out of supply: read at the power-up.
  image->bytes.assign(2048, 0x77);
  image->changed = true;
  drive.PowerUp();
  EXPECT_EQ(socket->Contents(), std::vector<uint8_t>(2048, 0x77));
  drive.PowerDown();
  EXPECT_EQ(image->keeps, 1);
}

// A log held in memory: each event as "on", "off" or the misuse's text.
class HeldLog : public ChipLog {
 public:
  void SupplySwitched(bool on, uint64_t clockMicroseconds) override {
    events.emplace_back(on ? "on" : "off");
    clocks.push_back(clockMicroseconds);
  }
  void Violated(const ChipViolation& violation) override {
    events.emplace_back(ViolationText(violation.Kind));
    clocks.push_back(violation.ClockMicroseconds);
  }
  std::vector<std::string> events;
  std::vector<uint64_t> clocks;
};

// The log hears each switch of the supply once, in order, and each misuse
// as it begins; a supply above the chip's range is misuse, not supply.
TEST(ModelChipTest, TheLogHearsEachSupplySwitchAndMisuse) {
  auto log = std::make_shared<HeldLog>();
  ChipOptions options;
  options.Log = log;
  Rig rig("AT28C256", options);
  rig.drive.PowerUp();
  rig.drive.CommandWrite(0x10, 0x5A);
  rig.drive.Wait(10200);
  rig.drive.PowerDown();
  rig.drive.PowerUp(130);
  rig.drive.PowerDown();
  rig.drive.PowerUp();
  EXPECT_EQ(log->events, (std::vector<std::string>{"on", "off", "supply above the chip's limit", "on"}));
  EXPECT_TRUE(std::is_sorted(log->clocks.begin(), log->clocks.end()));
  EXPECT_LT(log->clocks[0], log->clocks[1]);
}

TEST(ModelChipTest, TheModelTableIsConsistent) {
  std::set<std::string> names;
  for (const ChipDatasheet& model : ChipDatasheets()) {
    SCOPED_TRACE(model.Name);
    EXPECT_TRUE(names.insert(model.Name).second);
    EXPECT_EQ(FindChipDatasheet(model.Name + "-90"), &model);
    EXPECT_EQ(model.Size & (model.Size - 1), 0u);
    EXPECT_EQ(model.PageSize & (model.PageSize - 1), 0u);
    EXPECT_LE(model.PageSize, model.Size);
    EXPECT_EQ(model.Package == 24, model.Pins == PinOut::kEeprom24);
    EXPECT_EQ(model.Package == 32, model.Pins == PinOut::kJedec32);
    EXPECT_EQ(model.PageSize > 1, model.LoadWindow > 0);
    EXPECT_GT(model.WriteTime, 0u);
    EXPECT_LE(model.EraseVppMax, model.VppLimit);
    EXPECT_LE(model.VccMax, model.VccLimit);
    if (model.Family == ChipFamily::kPageFlash) {
      EXPECT_TRUE(model.FactoryProtected);
    }
    if (model.Family == ChipFamily::kHighVoltage) {
      EXPECT_GT(model.ProgramVppMin, 0u);
      EXPECT_LE(model.ProgramVppMax, model.VppLimit);
    }
  }
  EXPECT_EQ(FindChipDatasheet("at28c256")->Name, "AT28C256");
  EXPECT_EQ(FindChipDatasheet("AT28C999"), nullptr);
}

}  // namespace

namespace {

// /WE left low when /CE falls: the pulse begins with /CE and latches the
// address present then; /OE low at any time during a pulse inhibits it.
TEST(ModelChipTest, AWriteBegunByChipEnableLatchesTheAddressAtItsFall) {
  Rig rig("AT28C010");
  rig.drive.PowerUp();
  rig.drive.WriteEnable(true);  // as a 32-pin power-up leaves top bit 6 clear
  rig.drive.ChipEnable(true);
  rig.drive.OutputEnable(true);  // a read inside the pulse: inhibited
  rig.drive.OutputEnable(false);
  rig.drive.ChipEnable(false);
  rig.drive.Wait(10200);
  EXPECT_EQ(rig.chip->Contents(), std::vector<uint8_t>(rig.model.Size, 0xCC));

  rig.drive.ChipEnable(true);  // address 0 latched here
  rig.drive.Address(0x5555);
  rig.drive.Put(10, 0xAA);
  rig.drive.WriteEnable(false);  // data latched at the first rising edge
  rig.drive.ChipEnable(false);
  rig.drive.Wait(10200);
  EXPECT_EQ(rig.chip->Contents()[0x0000], 0xAA);
  EXPECT_EQ(rig.chip->Contents()[0x5555], 0xCC);
}

}  // namespace

namespace {

// A chip built from a library line may write bytes singly and still know the
// command sequences: a lone first command byte is an ordinary write.
TEST(ModelChipTest, AByteWriteChipWithCommandsWritesALoneCommandByte) {
  ChipDatasheet model = Model("AT28C16");
  model.UnlockA = 0x555;
  model.UnlockB = 0x2AA;
  ProgrammerBox box;
  SocketDriver drive(box, model.Package, model.Size);
  auto owned = std::make_unique<ModelChip>(model);
  ModelChip* chip = owned.get();
  chip->SetContents(std::vector<uint8_t>(model.Size, 0xCC));
  box.InsertChip(std::move(owned));
  drive.PowerUp();
  drive.CommandWrite(0x555, 0xAA);
  drive.Wait(2000);
  EXPECT_EQ(drive.ReadAt(0x555), 0xAA);
  drive.PowerDown();
  EXPECT_EQ(chip->Contents()[0x555], 0xAA);
  EXPECT_TRUE(chip->Violations().empty());
}

// The software identity: a chip answers its codes at addresses 0 and 1 only
// after its own entry sequence, and its data again after the exit sequence
// and after a loss of supply. Every other chip takes the bytes as writes (or
// discards them under its protection) and answers its data.
TEST(ModelChipTest, AnswersItsIdentityOnlyAfterItsOwnEntry) {
  struct Entry {
    IdSequence Sequence;
    std::vector<uint8_t> Bytes;  // at A, B, A, A, B, A
  };
  const Entry entries[] = {{IdSequence::kThreeByte, {0xAA, 0x55, 0x90}},
                           {IdSequence::kSixByte, {0xAA, 0x55, 0x80, 0xAA, 0x55, 0x60}}};
  const uint32_t unlock[] = {0x5555, 0x2AAA, 0x5555, 0x5555, 0x2AAA, 0x5555};
  for (const ChipDatasheet& model : ChipDatasheets()) {
    for (const Entry& entry : entries) {
      SCOPED_TRACE(testing::Message() << model.Name << ", " << entry.Bytes.size() << "-byte entry");
      Rig rig(model.Name);
      const uint32_t mask = model.Size - 1;
      const bool answers = model.IdEntry == entry.Sequence || model.IdEntry == IdSequence::kEither;
      rig.drive.PowerUp();
      for (size_t i = 0; i < entry.Bytes.size(); ++i) rig.drive.CommandWrite(unlock[i] & mask, entry.Bytes[i]);
      rig.drive.Wait(60000);  // any write cycle the bytes started is over

      EXPECT_EQ(rig.chip->InIdMode(), answers);
      EXPECT_EQ(rig.drive.ReadAt(0), answers ? model.IdMaker : 0xCC);
      EXPECT_EQ(rig.drive.ReadAt(1), answers ? model.IdDevice : 0xCC);
      EXPECT_EQ(rig.drive.ReadAt(2), answers ? model.IdMaker : 0xCC);

      if (answers) {
        rig.drive.PageByte(0x10, 0x00);  // data is not taken in the mode
        rig.drive.CommandWrite(0x5555 & mask, 0xAA);
        rig.drive.CommandWrite(0x2AAA & mask, 0x55);
        rig.drive.CommandWrite(0x5555 & mask, 0xF0);
        rig.drive.Wait(60000);
        EXPECT_FALSE(rig.chip->InIdMode());
        EXPECT_EQ(rig.drive.ReadAt(0), 0xCC);
        EXPECT_EQ(rig.drive.ReadAt(1), 0xCC);

        for (size_t i = 0; i < entry.Bytes.size(); ++i) rig.drive.CommandWrite(unlock[i] & mask, entry.Bytes[i]);
        rig.drive.PowerDown();
        rig.drive.PowerUp();
        EXPECT_FALSE(rig.chip->InIdMode());
        EXPECT_EQ(rig.drive.ReadAt(0), 0xCC);
      }
      rig.drive.PowerDown();
      EXPECT_TRUE(rig.chip->Violations().empty());
      EXPECT_EQ(rig.chip->Contents()[0], 0xCC);
      EXPECT_EQ(rig.chip->Contents()[1], 0xCC);
      EXPECT_EQ(rig.chip->Contents()[0x10], 0xCC);
    }
  }
}

}  // namespace

}  // namespace zevode
