#include "ops/ProgramBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/TimerTicks.h"
#include "link/LinkCommandScope.h"
#include "link/ProgrammerCommands.h"
#include "ops/EraseAndProtection.h"
#include "session/Progress.h"
#include "support/ExpectedTraces.h"
#include "support/LinkFixtureOf.h"
#include "support/RefusingChip.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

// The exact exchanges of the programming algorithm, written from the
// protocol. The socket is empty: its data lines show the data register, so
// every poll reads back the byte just written, as from a chip that completes
// at once. What real chips make of the writes is shown against the chip
// models in ProgramFromFileTest.

// A 28-pin chip of 64 bytes after PowerUp: register 2 holds the held lines
// 7, 5, 4, 3 and the inactive write enable (0xF8), register 0 the supply
// switch and the held top lines (0x8F), the line register 0xC0.
constexpr uint8_t kHigh = 0xF8;
constexpr uint8_t kHighWriting = 0xB8;  // write enable low
constexpr uint8_t kTop = 0x8F;

// One byte inside a page; the first of a block also sends registers 2 and 0.
Trace PageByte(uint8_t low, uint8_t byte, bool first) {
  Trace trace{{6, low}};
  if (first) trace = trace + Trace{{2, kHigh}, {0, kTop}};
  return trace + Trace{{10, byte}, {2, kHighWriting}, {2, kHigh}};
}

// One poll that reads the byte back at once: chip enable off, then on with
// output enable, the two nibbles, both off.
const Trace kPollAtOnce = {{4, 0xC0}, {4, 0x80}, {4, 0x00}, {4, 0x00}, {8, 0x00}, {4, 0x80}, {4, 0xC0}};

// A command write at an address whose high byte maps to `high`; register 2
// goes out only when sendHigh.
Trace CommandAt(uint8_t low, uint8_t high, bool sendHigh, uint8_t byte) {
  Trace trace{{6, low}};
  if (sendHigh) trace.push_back({2, high});
  return trace + Trace{{10, byte}, {4, 0x80}, {2, static_cast<uint8_t>(high & ~0x40)}, {2, high}, {4, 0xC0}};
}

class ProgramBlockTest : public SessionLinkFixture {
 protected:
  ProgramBlockTest() : box(PlugBox()) {
    DeviceRecord& device = session.device;
    device.ChipName = "TEST64";
    device.Package = 28;
    device.MemorySize = 64;
    device.VccCode = 100;
    device.Pagesize = 4;
    device.ProgramLoops = 2;
  }

  // Powers up, puts data into the block buffer and programs it from address
  // 0; the trace then holds only ProgramBlock's exchanges.
  StatusCode Program(const std::vector<uint8_t>& data) {
    LinkCommandScope command(session.link);
    PowerUp(session);
    box.ClearTrace();
    std::copy(data.begin(), data.end(), session.files.BlockBuffer.begin());
    session.files.BlockFill = static_cast<uint32_t>(data.size());
    session.files.ChipAddress = 0;
    return ProgramBlock(session, session.device.Pagesize);
  }

  ProgrammerBox& box;
};

TEST_F(ProgramBlockTest, ExactExchangesOfPagesPollingFixedTimeAndProtection) {
  const std::vector<uint8_t> page = {0x11, 0x22, 0x33, 0x44};
  const std::vector<uint8_t> twoPages = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  const Trace firstPage = PageByte(0, 0x11, true) + PageByte(1, 0x22, false) + PageByte(2, 0x33, false) +
                          PageByte(3, 0x44, false);
  const Trace secondPage = PageByte(4, 0x55, false) + PageByte(5, 0x66, false) + PageByte(6, 0x77, false) +
                           PageByte(7, 0x88, false);
  const Trace pulses = {{4, 0xA0}, {4, 0x80}, {4, 0xA0}, {4, 0x80}};  // ProgramLoops 2, chip enable active
  // 0x5555 and 0x2AAA on a 64-byte 28-pin chip: high bytes 0x55 and 0x2A
  // with the held lines and the inactive write enable.
  const auto prefix = [](bool sendTop) {
    Trace trace{{6, 0x55}, {2, 0xFD}};
    if (sendTop) trace.push_back({0, kTop});
    trace = trace + Trace{{10, 0xAA}, {4, 0x80}, {2, 0xBD}, {2, 0xFD}, {4, 0xC0}};
    return trace + CommandAt(0xAA, 0xFA, true, 0x55) + CommandAt(0x55, 0xFD, true, 0xA0);
  };
  // After a prefix the cache holds 0x55: the page's first byte sends register 2 again.
  const Trace afterPrefixFirst = Trace{{6, 0x00}, {2, kHigh}, {10, 0x11}, {2, kHighWriting}, {2, kHigh}} +
                                 PageByte(1, 0x22, false) + PageByte(2, 0x33, false) + PageByte(3, 0x44, false);
  const Trace afterPrefixSecond = Trace{{6, 0x04}, {2, kHigh}, {10, 0x55}, {2, kHighWriting}, {2, kHigh}} +
                                  PageByte(5, 0x66, false) + PageByte(6, 0x77, false) + PageByte(7, 0x88, false);
  const Trace protectedRun = prefix(true) + Trace{{4, 0x80}} + afterPrefixFirst + kPollAtOnce + prefix(false) +
                             Trace{{4, 0x80}} + afterPrefixSecond + kPollAtOnce + Trace{{4, 0xC0}};

  struct Case {
    const char* name;
    uint8_t vppCode;
    int protEn;
    int protDis;
    int writeProtection;
    std::vector<uint8_t> data;
    Trace expected;
  };
  const Case cases[] = {
      {"one page of 4 bytes, polling completes at once", 0, 0, 0, 0, page,
       Trace{{4, 0x80}} + firstPage + kPollAtOnce + Trace{{4, 0xC0}}},
      {"VppCode 120 still polls", 120, 0, 0, 0, page, Trace{{4, 0x80}} + firstPage + kPollAtOnce + Trace{{4, 0xC0}}},
      // No polling: ProgramLoops pulses, chip enable held from page to page.
      {"VppCode 121, two pages", 121, 0, 0, 0, twoPages,
       Trace{{4, 0x80}} + firstPage + pulses + Trace{{4, 0x80}} + secondPage + pulses + Trace{{4, 0xC0}}},
      {"ProtEn 3, ProtDis 0, Schreibschutz off: prefix before every page", 0, 3, 0, 0, twoPages, protectedRun},
      {"ProtEn 3, ProtDis 0, Schreibschutz on: the same", 0, 3, 0, 1, twoPages, protectedRun},
      {"ProtEn 3, ProtDis 3, Schreibschutz on: the same", 0, 3, 3, 1, twoPages, protectedRun},
      {"ProtEn 3, ProtDis 3, Schreibschutz off: no prefix", 0, 3, 3, 0, twoPages,
       Trace{{4, 0x80}} + firstPage + kPollAtOnce + Trace{{4, 0x80}} + secondPage + kPollAtOnce + Trace{{4, 0xC0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.device.VppCode = c.vppCode;
    session.device.Method = ChipMethodOf(session.device.ChipName, c.vppCode);
    session.device.ProtEn = c.protEn;
    session.device.ProtDis = c.protDis;
    session.settings.WriteProtection = c.writeProtection;
    ui.calls.clear();
    EXPECT_EQ(Program(c.data), kOk);
    EXPECT_EQ(box.Trace(), c.expected);
    EXPECT_EQ(session.files.ChipAddress, c.data.size());
    EXPECT_TRUE(ui.Notices().empty());
    EXPECT_EQ(session.link.Reg4Shadow, 0xC0);  // chip enable inactive, supply still on
  }
}

TEST_F(ProgramBlockTest, ProgressStepOncePerPageOrPerByte) {
  struct Case {
    uint32_t pagesize;
    uint32_t blockFill;
    size_t pumps;
  };
  const Case cases[] = {{4, 8, 2}, {4, 9, 3}, {1, 9, 9}, {48, 64, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pagesize);
    session.device.Pagesize = c.pagesize;
    SetProgressRange(session, 50);  // a bar step, and so a pump, for every unit
    ui.calls.clear();
    EXPECT_EQ(Program(std::vector<uint8_t>(c.blockFill, 0x5A)), kOk);
    EXPECT_EQ(ui.CallsStartingWith("PumpMessages").size(), c.pumps);
  }
}

// The last page of a block runs past BlockFill: the rest is 0xFF, never what
// an earlier block left in the buffer; a page never reads past the buffer
// nor writes past the chip's end.
TEST_F(ProgramBlockTest, PartialPagesWrite0xFFAndStopAtTheBufferAndTheChipEnd) {
  struct Case {
    const char* name;
    uint32_t memorySize;
    uint32_t pagesize;
    uint32_t startAddress;
    uint32_t blockFill;
    uint32_t endAddress;   // ChipAddress afterwards
    size_t erasedWrites;   // bytes written as 0xFF
  };
  const Case cases[] = {
      {"last page of 4 with 1 byte", 64, 4, 0, 9, 12, 3},
      {"page of 48 over a full block", 131072, 48, 0, 65536, 65536, 0},  // 1365 pages and one of 16
      {"page of 48 at a block's end of data", 131072, 48, 65536, 100, 65536 + 144, 44},
      {"page of 48 at the chip's end", 65536 + 40, 48, 65536, 40, 65536 + 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.device.MemorySize = c.memorySize;
    session.device.Package = 32;
    session.device.Pagesize = c.pagesize;
    std::fill(session.files.BlockBuffer.begin(), session.files.BlockBuffer.end(), 0xCC);  // a stale block
    {
      LinkCommandScope command(session.link);
      PowerUp(session);
    }
    box.ClearTrace();
    std::fill_n(session.files.BlockBuffer.begin(), c.blockFill, 0x5A);
    session.files.BlockFill = c.blockFill;
    session.files.ChipAddress = c.startAddress;
    EXPECT_EQ(ProgramBlock(session, session.device.Pagesize), kOk);
    EXPECT_EQ(session.files.ChipAddress, c.endAddress);
    size_t data = 0;
    size_t erased = 0;
    size_t stale = 0;
    for (const BoxExchange& exchange : box.Trace()) {
      if (exchange.Code != 10) continue;
      data += exchange.Data == 0x5A;
      erased += exchange.Data == 0xFF;
      stale += exchange.Data == 0xCC;
    }
    EXPECT_EQ(data, c.blockFill);
    EXPECT_EQ(erased, c.erasedWrites);
    EXPECT_EQ(stale, 0u);
  }
}

// Three attempts per page, then the time-limit question; "Wiederholen" gives
// one attempt more, and a written page gives the next one its three again.
// The chip refuses loads by script; the questions are noted with the number
// of loads the chip had seen when each was shown.
TEST_F(ProgramBlockTest, ThreeAttemptsPerPageThenTheQuestion) {
  const auto question = [](const std::string& address) {
    return "Maximale Programmierzeit überschritten \nan Adresse 0x" + address +
           "\n\nEventuell PAGEWRITE und SCHREIBSCHUTZ\ndeaktivieren und noch einmal versuchen !!";
  };
  const std::vector<uint8_t> onePage = {0x11, 0x22, 0x33, 0x44};
  const std::vector<uint8_t> twoPages = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  struct Case {
    const char* name;
    std::vector<bool> refused;  // by load; loads past it are taken
    std::vector<uint8_t> data;
    std::deque<Answer> answers;  // none: "Wiederholen"
    StatusCode result;
    Lines notices;
    std::vector<int> questionsAtLoad;
    int loads;
    size_t polls;  // eight for a refused load (ProgramLoops 2 times 4 bytes), one for a taken one
  };
  const Case cases[] = {
      {"once on page 1, three times on page 2: page 2 still gets three attempts", {true, false, true, true, true},
       twoPages, {}, kOk, {question("000004")}, {5}, 6, 4 * 8 + 2},
      {"twice on each page: never the question", {true, true, false, true, true}, twoPages, {}, kOk, {}, {}, 6,
       4 * 8 + 2},
      {"three times on page 1, Abbrechen", {true, true, true}, twoPages, {Answer::kCancel}, kCancelled,
       {question("000000"), kProgrammingCancelled}, {3}, 3, 3 * 8},
      {"Wiederholen gives one attempt, then the question again", {true, true, true, true}, onePage, {}, kOk,
       {question("000000"), question("000000")}, {3, 4}, 5, 4 * 8 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto chip = std::make_unique<RefusingChip>(c.refused);
    const RefusingChip& refusing = *chip;
    box.InsertChip(std::move(chip));
    std::vector<int> questionsAtLoad;
    ui.onMessageBox = [&](const std::string& text) {
      if (text != kProgrammingCancelled) questionsAtLoad.push_back(refusing.Loads());
    };
    ui.answers = c.answers;
    ui.calls.clear();

    EXPECT_EQ(Program(c.data), c.result);

    EXPECT_EQ(ui.Notices(), c.notices);
    EXPECT_EQ(questionsAtLoad, c.questionsAtLoad);
    EXPECT_EQ(refusing.Loads(), c.loads);
    const auto polls = static_cast<size_t>(std::count_if(box.Trace().begin(), box.Trace().end(),
                                                         [](const BoxExchange& e) { return e.Code == 8; }));
    EXPECT_EQ(polls, c.polls);
    EXPECT_EQ(session.link.Reg4Shadow, 0xC0);  // chip enable inactive
  }
  ui.onMessageBox = nullptr;
}

TEST_F(ProgramBlockTest, EmptyBlockWritesNothing) {
  EXPECT_EQ(Program({}), kOk);
  EXPECT_TRUE(box.Trace().empty());
}

// Erase: from the idle programmer to the power-down.
class EraseChipTest : public ProgramBlockTest {
 protected:
  void Erase() {
    LinkCommandScope command(session.link);
    EnterIdle(session);
    box.ClearTrace();
    ui.calls.clear();
    EXPECT_EQ(EraseChip(session), kOk);
  }
};

Trace PowerDownFrom(uint8_t vcc, uint8_t lines) {
  return VoltageShift(vcc, 0, lines) + Trace{{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} +
         VoltageShift(0, 0, lines) + Trace{{4, 0x00}} + Settle(0x00);
}

TEST_F(EraseChipTest, ExactExchangesOfBothErasesAndOfNone) {
  const Lines erasing = {"SetStatusText Lösche Baustein", "RepaintNow"};
  // 28-pin 8 KB at 12.0 V: programming voltage on, write enable held low with
  // chip enable for EraseLoops pulses, then everything off.
  const Trace highVoltage = VoltageShift(100, 0, 0x00) + Settle(0x00) +
                            Trace{{0, 0x80}, {6, 0x00}, {2, 0xE0}, {0, 0x8F}, {4, 0x40}, {4, 0xC0}} + Settle(0xC0) +
                            VoltageShift(100, 120, 0xC0) + Settle(0xC0) + Trace{{8, 0x10}} + Settle(0xC0) +
                            Trace{{4, 0x80}, {2, 0xA0}, {4, 0xA0}, {4, 0x80}, {4, 0xA0}, {4, 0x80}, {4, 0xA0},
                                  {4, 0x80}, {2, 0xE0}, {4, 0xC0}, {8, 0x00}} +
                            PowerDownFrom(100, 0xC0);
  // 28-pin 32 KB without programming voltage: six writes under one chip
  // enable at 0x5555 (high 0xD5) and 0x2AAA (high 0x6A), then the erase time.
  const auto write = [](uint8_t low, uint8_t high, bool sendHigh, uint8_t byte) {
    Trace trace{{6, low}};
    if (sendHigh) trace.push_back({2, high});
    return trace + Trace{{10, byte}, {2, static_cast<uint8_t>(high & ~0x40)}, {2, high}};
  };
  const Trace sixCommands = Trace{{8, 0x00}} + VoltageShift(100, 0, 0x00) + Settle(0x00) + Trace{{0, 0x80}} +
                            Settle(0x00) + Trace{{6, 0x00}, {2, 0x40}, {0, 0x8F}, {4, 0x40}, {4, 0xC0}} +
                            Trace{{4, 0x80}} + write(0x55, 0xD5, true, 0xAA) + write(0xAA, 0x6A, true, 0x55) +
                            write(0x55, 0xD5, true, 0x80) + write(0x55, 0xD5, false, 0xAA) +
                            write(0xAA, 0x6A, true, 0x55) + write(0x55, 0xD5, true, 0x10) +
                            Trace{{4, 0xC0}, {4, 0xE0}, {4, 0xC0}, {4, 0xE0}, {4, 0xC0}, {4, 0xE0}, {4, 0xC0}} +
                            PowerDownFrom(100, 0xC0);
  struct Case {
    const char* name;
    uint32_t memorySize;
    uint8_t vppCode;
    uint32_t eraseLoops;
    int protEn;
    Trace expected;
    Lines calls;
  };
  const Case cases[] = {
      {"high-voltage erase, VppCode 120", 8192, 120, 3, 0, highVoltage, erasing},
      {"six-command erase, VppCode 0", 32768, 0, 3, 0, sixCommands, erasing},
      {"six-command erase ignores ProtEn", 32768, 0, 3, 1, sixCommands, erasing},
      {"EraseLoops 0: nothing", 32768, 0, 0, 0, {}, {}},
      {"EraseLoops 0 with a VppCode: nothing", 8192, 120, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.device.MemorySize = c.memorySize;
    session.device.VppCode = c.vppCode;
    session.device.Method = ChipMethodOf(session.device.ChipName, c.vppCode);
    session.device.EraseLoops = c.eraseLoops;
    session.device.ProtEn = c.protEn;
    Erase();
    EXPECT_EQ(box.Trace(), c.expected);
    EXPECT_EQ(ui.calls, c.calls);
  }
}

// ProtectionDisable with each pair of unlock addresses: six write cycles,
// each with its own chip-enable pulse, then 100 ms.
TEST_F(EraseChipTest, ProtectionDisableUsesTheChipsOwnUnlockAddresses) {
  struct Case {
    int protEn;
    int package;
    uint32_t memorySize;
    uint8_t lowA, highA, lowB, highB;  // register values of A and B
    uint32_t addressA;
  };
  const Case cases[] = {
      {1, 24, 2048, 0x55, 0x0D, 0xAA, 0x0A, 0x555},  // 24 pins: write enable is bit 3
      {2, 28, 8192, 0x55, 0xF5, 0xAA, 0xEA, 0x1555},
      {3, 28, 32768, 0x55, 0xD5, 0xAA, 0x6A, 0x5555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protEn);
    session.device.ProtEn = c.protEn;
    session.device.Package = c.package;
    session.device.MemorySize = c.memorySize;
    LinkCommandScope command(session.link);
    PowerUp(session);
    box.ClearTrace();
    ProtectionDisable(session);
    const uint8_t weBit = c.package == 24 ? 0x08 : 0x40;
    const auto at = [&](bool a, bool sendHigh, uint8_t byte) {
      const uint8_t high = a ? c.highA : c.highB;
      Trace trace{{6, a ? c.lowA : c.lowB}};
      if (sendHigh) trace.push_back({2, high});
      return trace + Trace{{10, byte}, {4, 0x80}, {2, static_cast<uint8_t>(high & ~weBit)}, {2, high}, {4, 0xC0}};
    };
    const Trace wait(TimerTicks(100000, 85), BoxExchange{4, 0xE0});
    const Trace expected = at(true, true, 0xAA) + at(false, true, 0x55) + at(true, true, 0x80) +
                           at(true, false, 0xAA) + at(false, true, 0x55) + at(true, true, 0x20) + wait +
                           Trace{{4, 0xC0}};
    EXPECT_EQ(box.Trace(), expected);
    EXPECT_EQ(session.files.ChipAddress, c.addressA);
  }
}

TEST(WriteProtectionPlanTest, TheRuleTable) {
  struct Case {
    int protEn;
    int protDis;
    int writeProtection;
    ProtectionPlan plan;
  };
  const Case cases[] = {
      {0, 0, 0, {false, false}}, {0, 3, 1, {false, false}}, {0, 3, 0, {false, false}},
      {1, 0, 0, {false, true}},  {3, 0, 1, {false, true}},  {2, 2, 1, {false, true}},
      {3, 3, 1, {false, true}},  {1, 1, 0, {true, false}},  {3, 3, 0, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.protEn << " " << c.protDis << " " << c.writeProtection);
    DeviceRecord device;
    device.ProtEn = c.protEn;
    device.ProtDis = c.protDis;
    Settings settings;
    settings.WriteProtection = c.writeProtection;
    EXPECT_EQ(WriteProtectionPlan(device, settings), c.plan);
  }
}

}  // namespace

}  // namespace zevode
