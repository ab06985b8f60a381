#include "sim/ProgrammerBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <optional>

namespace zevode {

namespace {

using Trace = std::vector<BoxExchange>;

// The PC's side of one register write, as plain port accesses; returns the
// status that ended the handshake, or none when the box did not answer
// within 100 reads at either edge.
std::optional<uint8_t> Write(ProgrammerBox& box, uint8_t code, uint8_t data, uint16_t base = 0x378) {
  box.Out(base, data);
  box.Out(static_cast<uint16_t>(base + 2), code);
  int reads = 0;
  while ((box.In(static_cast<uint16_t>(base + 1)) & 0x80) == 0) {
    if (++reads == 100) return std::nullopt;
  }
  box.Out(static_cast<uint16_t>(base + 2), static_cast<uint8_t>(code | 1));
  for (reads = 0; reads < 100; ++reads) {
    const uint8_t status = box.In(static_cast<uint16_t>(base + 1));
    if ((status & 0x80) == 0) return status;
  }
  return std::nullopt;
}

// Shifts two levels into the voltage shift register, supply level first,
// as the PC does: data bit, clock up, clock down; then the load strobe.
void ShiftLevels(ProgrammerBox& box, uint8_t vcc, uint8_t vpp, bool load = true) {
  uint8_t lines = 0;
  for (const uint8_t level : {vcc, vpp}) {
    for (int bit = 7; bit >= 0; --bit) {
      lines = static_cast<uint8_t>((lines & ~0x02) | (((level >> bit) & 1) << 1));
      Write(box, 4, lines);
      Write(box, 4, lines |= 0x01);
      Write(box, 4, lines &= ~0x01);
    }
  }
  if (!load) return;
  Write(box, 4, lines |= 0x04);
  Write(box, 4, lines &= ~0x04);
}

TEST(ProgrammerBoxTest, HandshakeTakesTheDataAtTheStrobe) {
  ProgrammerBox box;
  EXPECT_EQ(box.In(0x379) & 0x80, 0);  // idle: busy line released
  box.Out(0x378, 0x5A);
  box.Out(0x37A, 0x0A);
  EXPECT_EQ(box.In(0x379) & 0x80, 0x80);  // acknowledged at the first read
  EXPECT_EQ(box.Register(10), 0x00);      // nothing taken before the strobe
  box.Out(0x378, 0x77);                   // the data lines count at the strobe
  box.Out(0x37A, 0x0B);
  EXPECT_EQ(box.In(0x379) & 0x80, 0);
  EXPECT_EQ(box.Register(10), 0x77);
  EXPECT_EQ(box.Trace(), (Trace{{10, 0x77}}));
  EXPECT_EQ(box.Exchanges(), 1u);
  EXPECT_EQ(box.Counters().Total(), 7u);
}

TEST(ProgrammerBoxTest, StrobeBeforeTheAcknowledgeIsNotTaken) {
  ProgrammerBox box;
  box.Out(0x378, 0x11);
  box.Out(0x37A, 0x06);
  box.Out(0x37A, 0x07);  // strobed without waiting for busy
  EXPECT_EQ(box.In(0x379) & 0x80, 0);
  EXPECT_TRUE(box.Trace().empty());
  EXPECT_EQ(box.Register(6), 0);
}

TEST(ProgrammerBoxTest, AcknowledgeDelayHoldsBothEdges) {
  BoxConfig config;
  config.AckDelay = 2;
  ProgrammerBox box(config);
  box.Out(0x378, 0x01);
  box.Out(0x37A, 0x0A);
  EXPECT_EQ(box.In(0x379) & 0x80, 0);
  EXPECT_EQ(box.In(0x379) & 0x80, 0);
  EXPECT_EQ(box.In(0x379) & 0x80, 0x80);
  box.Out(0x37A, 0x0B);
  EXPECT_EQ(box.Register(10), 0x01);  // taken at the strobe ...
  EXPECT_EQ(box.In(0x379) & 0x80, 0x80);
  EXPECT_EQ(box.In(0x379) & 0x80, 0x80);
  EXPECT_EQ(box.In(0x379) & 0x80, 0);  // ... released after the delay
}

TEST(ProgrammerBoxTest, ListensOnlyAtItsBase) {
  BoxConfig config;
  config.Base = 0xD010;
  ProgrammerBox box(config);
  EXPECT_EQ(box.In(0x379), 0xFF);
  EXPECT_EQ(box.In(0xD013), 0xFF);
  box.Out(0x378, 0x12);
  box.Out(0x37A, 0x0A);
  EXPECT_EQ(box.Counters().OtherAccesses, 4u);
  EXPECT_EQ(Write(box, 10, 0x42, 0xD010).value_or(0) & 0x80, 0);
  EXPECT_EQ(box.Trace(), (Trace{{10, 0x42}}));
}

TEST(ProgrammerBoxTest, AnswerNibblesShowTheDataLines) {
  ProgrammerBox box;
  Write(box, 10, 0xA5);
  // Low nibble 0101: nibble bits 0 and 2 on status bits 6 and 4; bits 0..2 unwired.
  EXPECT_EQ(Write(box, 4, 0x00), 0x57);
  // High nibble 1010: nibble bits 1 and 3 on status bits 3 and 5.
  EXPECT_EQ(Write(box, 8, 0x00), 0x2F);
  // Other codes leave the last answer.
  EXPECT_EQ(Write(box, 6, 0x00), 0x2F);
  EXPECT_EQ(box.DataLines(), 0xA5);
}

TEST(ProgrammerBoxTest, VoltageLevelsTakeEffectAtTheLoadStrobe) {
  ProgrammerBox box;
  ShiftLevels(box, 100, 0, false);
  EXPECT_EQ(box.ShiftRegister(), 0x6400);
  EXPECT_EQ(box.VccLevel(), 0);
  Write(box, 4, 0x04);
  EXPECT_EQ(box.VccLevel(), 100);
  EXPECT_EQ(box.VccMillivolts(), 5000u);
  EXPECT_EQ(box.VppLevel(), 0);

  ShiftLevels(box, 100, 125);
  EXPECT_EQ(box.VccMillivolts(), 5000u);
  EXPECT_EQ(box.VppMillivolts(), 12500u);
  ShiftLevels(box, 0, 0);
  EXPECT_EQ(box.VccMillivolts(), 0u);
  EXPECT_EQ(box.VppMillivolts(), 0u);
}

TEST(ProgrammerBoxTest, SwitchesFollowTheirRegisterBits) {
  struct Case {
    uint8_t code;
    uint8_t data;
    bool s24, s28, s32, vpp;
  };
  const Case cases[] = {
      {0, 0x40, true, false, false, false},  {0, 0x80, false, true, false, false},
      {8, 0x80, false, false, true, false},  {8, 0x10, false, false, false, true},
      {0, 0x3F, false, false, false, false}, {8, 0x6F, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.data));
    ProgrammerBox box;
    Write(box, c.code, c.data);
    EXPECT_EQ(box.SupplySwitch24(), c.s24);
    EXPECT_EQ(box.SupplySwitch28(), c.s28);
    EXPECT_EQ(box.SupplySwitch32(), c.s32);
    EXPECT_EQ(box.VppSwitch(), c.vpp);
  }
}

TEST(ProgrammerBoxTest, ExchangesWithTheTimerBitCostOneTick) {
  BoxConfig config;
  config.TickMicroseconds = 85;
  ProgrammerBox box(config);
  Write(box, 4, 0x20);
  EXPECT_TRUE(box.TimerBit());
  Write(box, 4, 0x20);
  Write(box, 4, 0x00);
  EXPECT_FALSE(box.TimerBit());
  EXPECT_EQ(box.ClockMicroseconds(), 2 * 85 + box.Counters().Total());
}

TEST(ProgrammerBoxTest, FaultsAsThePcSeesThem) {
  struct Case {
    const char* fault;
    int answered;          // writes answered out of five
    uint8_t idleStatus;    // a status read before anything is sent
    uint8_t loopedBack;    // data lines after writing 0x3C to the data register
  };
  const Case cases[] = {
      {"none", 5, 0x07, 0x3C},     {"unplugged", 0, 0xFF, 0x00},  {"unplug-after=2", 2, 0x07, 0x3C},
      {"stuck-busy", 0, 0x87, 0x00}, {"no-loopback", 5, 0x07, 0xFF}, {"slow-ack=150", 0, 0x07, 0x00},
      {"slow-ack=20", 5, 0x07, 0x3C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    BoxConfig config;
    config.Fault = *ParseBoxFault(c.fault);
    ProgrammerBox box(config);
    EXPECT_EQ(box.In(0x379), c.idleStatus);
    int answered = 0;
    for (const uint8_t data : {0x3C, 0x01, 0x02, 0x03, 0x04}) {
      if (Write(box, data == 0x3C ? 10 : 6, data)) ++answered;
    }
    EXPECT_EQ(answered, c.answered);
    if (c.answered > 0) {
      EXPECT_EQ(box.DataLines(), c.loopedBack);
    }
  }
}

// preempt=N@K: the K-th data byte of every write sequence arrives N us late,
// as after a preemption of the PC in the middle of a page load or a command
// sequence; preempt=N is preempt=N@2. A write sequence counts the data bytes
// written while the output is disabled, from the last time the chip's output
// was enabled (a read) or the box waited (timer bit).
TEST(ProgrammerBoxTest, PreemptDelaysTheKthByteOfEachWriteSequence) {
  struct Step {
    uint8_t code;
    uint8_t data;
    uint32_t byteOfSequence;  // 0: not a byte of a write sequence
  };
  const Step steps[] = {
      {10, 0x01, 0},                                  // output enabled: no write
      {4, 0xC0, 0},                                   // output and chip enable inactive
      {10, 0x11, 1}, {4, 0x80, 0}, {4, 0xC0, 0},      // a command write with its own chip enable
      {10, 0x12, 2}, {4, 0x80, 0},                    // the next command, then a page under one chip enable
      {10, 0x13, 3}, {6, 0x01, 0}, {10, 0x14, 4},
      {4, 0x40, 0},                                   // the chip is read: the sequence ends
      {4, 0xC0, 0}, {10, 0x21, 1}, {10, 0x22, 2}, {10, 0x23, 3},
  };
  struct Case {
    const char* fault;
    uint32_t lateByte;  // 0: none
  };
  const Case cases[] = {{"none", 0}, {"preempt=500", 2}, {"preempt=500@1", 1}, {"preempt=500@3", 3},
                        {"preempt=500@4", 4}, {"preempt=500@9", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    BoxConfig config;
    config.Fault = *ParseBoxFault(c.fault);
    ProgrammerBox box(config);
    Write(box, 4, 0x40);
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << "code " << int(step.code) << " data " << int(step.data));
      const uint64_t before = box.ClockMicroseconds();
      ASSERT_TRUE(Write(box, step.code, step.data));
      const bool late = c.lateByte != 0 && step.byteOfSequence == c.lateByte;
      EXPECT_EQ(box.ClockMicroseconds() - before, 5u + (late ? 500u : 0u));
    }
  }
}

class RecordingChip : public SocketChip {
 public:
  std::vector<SocketLines> driven;
  void Drive(const SocketLines& lines) override { driven.push_back(lines); }
  // Drives 0xC3 while output enable (line register bit 7) is low and
  // 5 V reach it through the 32-pin supply switch.
  std::optional<uint8_t> DataOutput(const SocketLines& lines) override {
    const bool supplied = (lines.PowerRegister & 0x80) != 0 && lines.VccMillivolts == 5000;
    if (!supplied || (lines.LineRegister & 0x80) != 0) return std::nullopt;
    return 0xC3;
  }
};

TEST(ProgrammerBoxTest, ChipSeesEveryRegisterWriteAndOverridesTheLoopBack) {
  ProgrammerBox box;
  auto chip = std::make_unique<RecordingChip>();
  RecordingChip& socket = *chip;
  box.InsertChip(std::move(chip));
  Write(box, 10, 0x5A);
  Write(box, 4, 0x80);
  EXPECT_EQ(box.DataLines(), 0x5A);  // not supplied: the data register shows through
  ShiftLevels(box, 100, 0);
  Write(box, 8, 0x80);
  Write(box, 6, 0x34);
  Write(box, 2, 0x12);
  Write(box, 0, 0x0E);
  Write(box, 4, 0x80);
  EXPECT_EQ(box.DataLines(), 0x5A);  // output enable high
  Write(box, 4, 0x00);
  EXPECT_EQ(box.DataLines(), 0xC3);
  EXPECT_EQ(Write(box, 4, 0x00), 0x4F);  // low nibble 3 answered from the chip
  const SocketLines& last = socket.driven.back();
  EXPECT_EQ(last.LowRegister, 0x34);
  EXPECT_EQ(last.HighRegister, 0x12);
  EXPECT_EQ(last.TopRegister, 0x0E);
  EXPECT_EQ(last.DataRegister, 0x5A);
  EXPECT_EQ(last.VccMillivolts, 5000u);
  EXPECT_EQ(socket.driven.size(), 1 + box.Exchanges());  // at insertion, then every write
}

TEST(ProgrammerBoxTest, RealSpeedKeepsPaceWithTheSimulatedClock) {
  BoxConfig config;
  config.Speed = BoxSpeed::kReal;
  config.TickMicroseconds = 2000;
  ProgrammerBox box(config);
  const auto start = std::chrono::steady_clock::now();
  for (int tick = 0; tick < 20; ++tick) Write(box, 4, 0x20);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // 40 ms of box time may not pass in less wall time than the pacing slack allows.
  EXPECT_GE(box.ClockMicroseconds(), 40000u);
  EXPECT_GE(elapsed, std::chrono::microseconds(box.ClockMicroseconds()) - std::chrono::milliseconds(3));
}

}  // namespace

namespace {

TEST(ProgrammerBoxTest, RealSpeedOwesNothingForIdleTime) {
  BoxConfig config;
  config.Speed = BoxSpeed::kReal;
  config.TickMicroseconds = 2000;
  ProgrammerBox box(config);
  Write(box, 4, 0x20);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the user reads a notice
  const auto start = std::chrono::steady_clock::now();
  const uint64_t clockBefore = box.ClockMicroseconds();
  for (int tick = 0; tick < 20; ++tick) Write(box, 4, 0x20);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::microseconds(box.ClockMicroseconds() - clockBefore) - std::chrono::milliseconds(3));
}

}  // namespace

}  // namespace zevode
