#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/TimerTicks.h"
#include "devices/KnownIdentities.h"
#include "link/LinkCommandScope.h"
#include "ops/ChipIdentityRead.h"
#include "ops/IdentityCheck.h"
#include "sim/ModelChip.h"
#include "support/ExpectedTraces.h"
#include "support/LinkFixtureOf.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

constexpr uint8_t kTelltale = 0xCC;

// The 10 ms pause after entry and exit, with the lines at `lines`.
Trace Pause10ms(uint8_t lines) {
  Trace trace(TimerTicks(10000, 85), BoxExchange{4, static_cast<uint8_t>(lines | 0x20)});
  trace.push_back({4, lines});
  return trace;
}

// A write cycle of its own: the address (register 2 only when it changed),
// the byte, chip enable, a write-enable pulse in register weCode, chip
// enable off.
Trace Command(uint8_t low, uint8_t high, bool sendHigh, uint8_t byte, uint8_t weCode, uint8_t weRegister) {
  Trace trace{{6, low}};
  if (sendHigh) trace.push_back({2, high});
  return trace + Trace{{10, byte},
                       {4, 0x80},
                       {weCode, static_cast<uint8_t>(weRegister & ~0x40)},
                       {weCode, weRegister},
                       {4, 0xC0}};
}

Trace PowerDown(uint8_t power) {
  return VoltageShift(100, 0, 0xC0) + Trace{{8, power}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} +
         VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}} + Settle(0x00);
}

// AT29C256, 28 pins, 32 KB: supply switch in register 0 (0x80), register 2
// carries A14 in bit 7 and the write enable in bit 6 (inactive: 0xD5 for
// 0x55, 0x6A for 0x2A, 0x40 for 0x00), register 0 0x8F.
Trace At29C256Trace() {
  const auto command = [](uint8_t low, uint8_t high, bool sendHigh, uint8_t byte) {
    return Command(low, high, sendHigh, byte, 2, high);
  };
  const Trace powerUp = Trace{{8, 0x00}} + VoltageShift(100, 0, 0x00) + Settle(0x00) + Trace{{0, 0x80}} + Settle(0x00) +
                        Trace{{6, 0x00}, {2, 0x40}, {0, 0x8F}, {4, 0x40}, {4, 0xC0}};
  const Trace entry = command(0x55, 0xD5, true, 0xAA) + command(0xAA, 0x6A, true, 0x55) +
                      command(0x55, 0xD5, true, 0x90) + Pause10ms(0xC0);
  const Trace reads = Trace{{10, 0xFF}, {4, 0x80}, {4, 0x00}, {6, 0x00}, {2, 0x40}, {4, 0x00},
                            {8, 0x00},  {6, 0x01}, {4, 0x00}, {8, 0x00}, {4, 0x80}, {4, 0xC0}};
  const Trace exit = command(0x55, 0xD5, true, 0xAA) + command(0xAA, 0x6A, true, 0x55) +
                     command(0x55, 0xD5, true, 0xF0) + Pause10ms(0xC0);
  return powerUp + entry + reads + exit + PowerDown(0x00);
}

// W29EE011, 32 pins, 128 KB: supply switch in the power register (0x80),
// the write enable in bit 6 of register 0 (0x4E with A16..A19 held), the
// high address byte as it is; the six-byte entry.
Trace W29Ee011Trace() {
  const auto command = [](uint8_t low, uint8_t high, bool sendHigh, uint8_t byte) {
    return Command(low, high, sendHigh, byte, 0, 0x4E);
  };
  const Trace powerUp = Trace{{8, 0x00}} + VoltageShift(100, 0, 0x00) + Settle(0x00) + Trace{{8, 0x80}} + Settle(0x00) +
                        Trace{{6, 0x00}, {2, 0x00}, {0, 0x4E}, {4, 0x40}, {4, 0xC0}};
  const Trace entry = command(0x55, 0x55, true, 0xAA) + command(0xAA, 0x2A, true, 0x55) +
                      command(0x55, 0x55, true, 0x80) + command(0x55, 0x55, false, 0xAA) +
                      command(0xAA, 0x2A, true, 0x55) + command(0x55, 0x55, true, 0x60) + Pause10ms(0xC0);
  const Trace reads = Trace{{10, 0xFF}, {4, 0x80}, {4, 0x00}, {6, 0x00}, {2, 0x00}, {4, 0x00},
                            {8, 0x80},  {6, 0x01}, {4, 0x00}, {8, 0x80}, {4, 0x80}, {4, 0xC0}};
  const Trace exit = command(0x55, 0x55, true, 0xAA) + command(0xAA, 0x2A, true, 0x55) +
                     command(0x55, 0x55, true, 0xF0) + Pause10ms(0xC0);
  return powerUp + entry + reads + exit + PowerDown(0x80);
}

class ChipIdentityTest : public SessionLinkFixture {
 protected:
  ChipIdentityTest() : box(PlugBox()) {}

  // The chip selected: its package, size and protection codes, and its
  // known identity.
  void Select(const char* name, int package, uint32_t size) {
    DeviceRecord& device = session.device;
    device.ChipName = name;
    device.Package = package;
    device.MemorySize = size;
    device.VccCode = 100;
    device.ProtEn = 3;
    device.ProtDis = 3;
    device.Identity = KnownIdentity(name);
  }

  ModelChip& Insert(const char* model) {
    auto chip = std::make_unique<ModelChip>(*FindChipDatasheet(model));
    chip->SetContents(std::vector<uint8_t>(chip->Datasheet().Size, kTelltale));
    ModelChip& inserted = *chip;
    box.InsertChip(std::move(chip));
    return inserted;
  }

  ProgrammerBox& box;
};

TEST_F(ChipIdentityTest, ExactExchangesOfTheReadOnA28AndA32PinChip) {
  struct Case {
    const char* name;
    int package;
    uint32_t size;
    Trace expected;
    IdentityReading reading;
  };
  const Case cases[] = {
      {"AT29C256", 28, 32768, At29C256Trace(), {0x1F, 0xDC}},
      {"W29EE011", 32, 131072, W29Ee011Trace(), {0xDA, 0xC1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.name, c.package, c.size);
    const ModelChip& chip = Insert(c.name);
    box.ClearTrace();
    LinkCommandScope command(session.link);

    EXPECT_EQ(ReadChipIdentity(session, session.device.Identity.Entry), c.reading);

    EXPECT_EQ(box.Trace(), c.expected);
    EXPECT_FALSE(chip.InIdMode());
    EXPECT_EQ(chip.Contents(), std::vector<uint8_t>(c.size, kTelltale));
    EXPECT_TRUE(chip.Violations().empty());
  }
}

// Every shipped chip with a software identity answers the codes of the
// identity table through the box; the table and the chip models are kept
// apart, so a wrong code in either shows here.
TEST_F(ChipIdentityTest, EveryChipWithAnIdentityAnswersItsCodes) {
  const char* const chips[] = {"AT29C256",   "AT29C512",   "AT29C010A",  "AT29C020", "AT29C040A",
                               "SST29EE512", "SST29EE010", "SST29EE020", "W29EE011", "W29C020"};
  for (const char* name : chips) {
    SCOPED_TRACE(name);
    const ChipDatasheet& model = *FindChipDatasheet(name);
    Select(name, model.Package, model.Size);
    ASSERT_NE(session.device.Identity.Entry, IdEntry::kNone);
    const ModelChip& chip = Insert(name);
    LinkCommandScope command(session.link);

    const std::optional<IdentityReading> reading = ReadChipIdentity(session, session.device.Identity.Entry);

    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->Maker, session.device.Identity.Maker);
    EXPECT_EQ(reading->Device, session.device.Identity.Device);
    EXPECT_EQ(IdentityOwner(reading->Maker, reading->Device), MakerName(model.IdMaker) + " " + name);
    EXPECT_FALSE(chip.InIdMode());
    EXPECT_EQ(chip.Contents(), std::vector<uint8_t>(model.Size, kTelltale));
  }
}

TEST_F(ChipIdentityTest, NothingIsSentForAChipWithoutIdentity) {
  Select("AT28C256", 28, 32768);
  Insert("AT28C256");
  box.ClearTrace();
  LinkCommandScope command(session.link);
  EXPECT_EQ(ReadChipIdentity(session, IdEntry::kNone), std::nullopt);
  EXPECT_TRUE(box.Trace().empty());
}

// The check before a writing operation: what runs, what is shown, and what
// the chip holds afterwards.
TEST_F(ChipIdentityTest, TheCheckRunsTheOperationOnlyForTheRightChipOrAfterOk) {
  const std::string wrongChip = "Kennung BF 07 gefunden (SST SST29EE010),\nerwartet 1F D5 (Atmel AT29C010A)";
  struct Case {
    const char* name;
    const char* selected;
    const char* inSocket;
    OnMismatch onMismatch;
    std::deque<Answer> answers;
    StatusCode result;
    Lines notices;
    bool ran;
  };
  const Case cases[] = {
      {"the right chip", "AT29C010A", "AT29C010A", OnMismatch::kRefuse, {}, kOk, {}, true},
      {"another maker's chip, refused",
       "AT29C010A",
       "SST29EE010",
       OnMismatch::kRefuse,
       {},
       kWrongChip,
       {wrongChip + " !"},
       false},
      {"another maker's chip, the question answered Abbrechen",
       "AT29C010A",
       "SST29EE010",
       OnMismatch::kAsk,
       {Answer::kCancel},
       kOk,
       {wrongChip + ";\ntrotzdem brennen ?"},
       false},
      {"another maker's chip, the question answered OK",
       "AT29C010A",
       "SST29EE010",
       OnMismatch::kAsk,
       {Answer::kOk},
       kOk,
       {wrongChip + ";\ntrotzdem brennen ?"},
       true},
      // The AT29C010A knows no six-byte entry: it takes the bytes as
      // writes, which its protection discards, and answers its data.
      {"a chip that does not understand the entry",
       "W29EE011",
       "AT29C010A",
       OnMismatch::kRefuse,
       {},
       kWrongChip,
       {"Kennung CC CC gefunden,\nerwartet DA C1 (Winbond W29EE011) !"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChipDatasheet& selected = *FindChipDatasheet(c.selected);
    Select(c.selected, selected.Package, selected.Size);
    const ModelChip& chip = Insert(c.inSocket);
    ui.calls.clear();
    ui.answers = c.answers;
    bool ran = false;
    LinkCommandScope command(session.link);

    const StatusCode result = RunAfterIdentityCheck(session, c.onMismatch, [&ran](Session&) {
      ran = true;
      return kOk;
    });

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(ui.Notices(), c.notices);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(chip.Contents(), std::vector<uint8_t>(chip.Datasheet().Size, kTelltale));
  }
}

TEST_F(ChipIdentityTest, ACheckThatFindsNoProgrammerRunsNothing) {
  BoxConfig unplugged;
  unplugged.Fault = *ParseBoxFault("unplugged");
  PlugBox(unplugged);
  Select("AT29C010A", 32, 131072);
  bool ran = false;
  LinkCommandScope command(session.link);

  const StatusCode result = RunAfterIdentityCheck(session, OnMismatch::kAsk, [&ran](Session&) {
    ran = true;
    return kOk;
  });

  EXPECT_EQ(result, kTimeOut);
  EXPECT_FALSE(ran);
  EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
}

}  // namespace

}  // namespace zevode
