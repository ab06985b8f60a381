/*
 * Tests the link's byte exchange with the programmer over a parallel port, first against a
 * ScriptedPort that logs each access and returns scripted status reads, then against the simulated
 * ProgrammerBox. Each exchange writes the data byte to the base port and the register code to
 * base+2. It then waits for status bit 7 to be set, sets control bit 0 as the strobe, and waits
 * for bit 7 to clear. The status of that last read becomes LastStatus. AnswerNibble extracts the
 * answer from LastStatus, and ReadDataByte builds a byte from two such answers.
 */
#include "link/Exchange.h"

#include <gtest/gtest.h>

#include "support/LinkFixtureOf.h"
#include "support/ScriptedPort.h"
#include "base/StatusCode.h"

namespace zevode {

namespace {

class ProgrammerLinkTest : public SessionLinkFixture {
 protected:
  ScriptedPort& PlugScriptedPort() {
    auto port = std::make_unique<ScriptedPort>();
    ScriptedPort& plugged = *port;
    session.link.Port = std::move(port);
    return plugged;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(ProgrammerLinkTest, ExchangeWalksTheHandshakeAccessByAccess) {
  ScriptedPort& port = PlugScriptedPort();
  // 0x00 and 0x7F fail the first wait because bit 7 is clear, and 0x80 passes it; after the
  // strobe, 0xFF and 0x80 fail the second wait because bit 7 is still set, and 0x47 ends it.
  port.reads = {0x00, 0x7F, 0x80, 0xFF, 0x80, 0x47};
  EXPECT_EQ(ExchangeByte(session, 10, 0xAA), kOk);
  EXPECT_EQ(port.accesses, (Lines{"out 378 AA", "out 37A 0A", "in 379 00", "in 379 7F", "in 379 80", "out 37A 0B",
                                  "in 379 FF", "in 379 80", "in 379 47"}));
  EXPECT_EQ(session.link.LastStatus, 0x47);
  EXPECT_EQ(session.link.ControlShadow, 0x0B);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ProgrammerLinkTest, FirstWaitTimesOutAfterExactlyTimeOutReadsWithoutStrobe) {
  ScriptedPort& port = PlugScriptedPort();
  session.settings.TimeOut = 4;
  // With MessageBeap set, a time-out is reported as a Beep call followed by kTimeOutBox.
  session.settings.MessageBeap = 1;
  session.link.LastStatus = 0x5A;
  port.idle = 0x7F;  // every bit but the busy bit
  // Since bit 7 never rises, all four reads belong to the first wait and the strobe is never sent,
  // so ControlShadow stays 0x06 and LastStatus keeps its earlier 0x5A.
  EXPECT_EQ(ExchangeByte(session, 6, 0x12), kTimeOut);
  EXPECT_EQ(port.accesses,
            (Lines{"out 378 12", "out 37A 06", "in 379 7F", "in 379 7F", "in 379 7F", "in 379 7F"}));
  EXPECT_EQ(ui.calls, (Lines{"Beep", kTimeOutBox}));
  EXPECT_EQ(session.link.ControlShadow, 0x06);
  EXPECT_EQ(session.link.LastStatus, 0x5A);
}

TEST_F(ProgrammerLinkTest, SecondWaitTimesOutWithTheStrobeLeftSet) {
  ScriptedPort& port = PlugScriptedPort();
  session.settings.TimeOut = 3;
  // 0x80 passes the first wait on its first read; after the strobe (0x05), the second wait sees
  // bit 7 set three times and stops, leaving the strobe bit in ControlShadow.
  port.idle = 0x80;
  EXPECT_EQ(ExchangeByte(session, 4, 0x00), kTimeOut);
  EXPECT_EQ(port.accesses,
            (Lines{"out 378 00", "out 37A 04", "in 379 80", "out 37A 05", "in 379 80", "in 379 80", "in 379 80"}));
  EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
  EXPECT_EQ(session.link.ControlShadow, 0x05);
}

TEST_F(ProgrammerLinkTest, TheLastReadOfAWaitNeverSucceeds) {
  // With TimeOut 2 the second read brings the counter to 0: a time-out even
  // though that read shows the wanted level.
  ScriptedPort& port = PlugScriptedPort();
  session.settings.TimeOut = 2;
  port.reads = {0x00, 0x80};
  EXPECT_EQ(ExchangeByte(session, 2, 0x01), kTimeOut);
  EXPECT_EQ(port.accesses, (Lines{"out 378 01", "out 37A 02", "in 379 00", "in 379 80"}));

  // TimeOut 1: the only read is the one that ends the wait.
  port.accesses.clear();
  ui.calls.clear();
  session.settings.TimeOut = 1;
  // Only 0x80 is read, and although it is the wanted level, it exhausts the counter; 0x00 is never
  // read.
  port.reads = {0x80, 0x00};
  EXPECT_EQ(ExchangeByte(session, 2, 0x01), kTimeOut);
  EXPECT_EQ(port.accesses, (Lines{"out 378 01", "out 37A 02", "in 379 80"}));
  EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
}

TEST_F(ProgrammerLinkTest, AnswerNibbleComesFromStatusBitsSixThreeFourFive) {
  struct Case {
    uint8_t status;
    uint8_t nibble;
  };
  // Status bit 6 maps to nibble bit 0, bit 3 to bit 1, bit 4 to bit 2 and bit 5 to bit 3; for
  // example, 0x60 (bits 6 and 5) gives 1 + 8 = 9.
  const Case cases[] = {
      {0x40, 0x1}, {0x08, 0x2}, {0x10, 0x4}, {0x20, 0x8},
      {0x60, 0x9},  // bits 6, 3, 4, 5 = 1, 0, 0, 1
      {0x87, 0x0},  // busy and the unwired bits are ignored
      {0xFF, 0xF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Formatted("status %02X", c.status));
    EXPECT_EQ(AnswerNibble(c.status), c.nibble);
  }

  ScriptedPort& port = PlugScriptedPort();
  port.reads = {0x80, 0x60};
  ASSERT_EQ(ExchangeByte(session, 4, 0), kOk);
  EXPECT_EQ(AnswerNibble(session.link.LastStatus), 9);
}

TEST_F(ProgrammerLinkTest, ReadDataByteSendsTheShadowsAndJoinsTheNibbles) {
  ScriptedPort& port = PlugScriptedPort();
  session.link.Reg4Shadow = 0xC0;
  session.link.Reg8Shadow = 0x80;
  // ReadDataByte sends Reg4Shadow to register 4 for the low nibble and Reg8Shadow to register 8
  // for the high nibble; 0x78 sets bits 3 to 6, so each nibble is 0xF and the byte is 0xFF.
  port.reads = {0x80, 0x78, 0x80, 0x78};
  EXPECT_EQ(ReadDataByte(session), 255);
  EXPECT_EQ(port.accesses, (Lines{"out 378 C0", "out 37A 04", "in 379 80", "out 37A 05", "in 379 78",
                                  "out 378 80", "out 37A 08", "in 379 80", "out 37A 09", "in 379 78"}));

  port.reads = {0x80, 0x07, 0x80, 0x07};
  EXPECT_EQ(ReadDataByte(session), 0);
  // Low nibble 5 (bits 6 and 4), high nibble 0xA (bits 3 and 5).
  port.reads = {0x80, 0x50, 0x80, 0x28};
  EXPECT_EQ(ReadDataByte(session), 0xA5);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(session.link.Reg4Shadow, 0xC0);
  EXPECT_EQ(session.link.Reg8Shadow, 0x80);
}

TEST_F(ProgrammerLinkTest, ReadDataByteKeepsTheLastAnswerWhenAnExchangeTimesOut) {
  ScriptedPort& port = PlugScriptedPort();
  session.settings.TimeOut = 5;
  // The second exchange times out and leaves LastStatus at 0x50, so the high nibble repeats 5 and
  // the byte becomes 0x55.
  port.reads = {0x80, 0x50};  // low nibble 5, then the port goes silent
  EXPECT_EQ(ReadDataByte(session), 0x55);
  EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
}

TEST_F(ProgrammerLinkTest, PortAddressIsReadAgainAtEveryExchange) {
  ScriptedPort& port = PlugScriptedPort();
  port.reads = {0x80, 0x00, 0x80, 0x00};
  ASSERT_EQ(ExchangeByte(session, 10, 0x01), kOk);
  // Every access of the next exchange uses 0x278, 0x27A and 0x279.
  session.settings.SetPortAdress(0x278);
  ASSERT_EQ(ExchangeByte(session, 10, 0x02), kOk);
  EXPECT_EQ(port.accesses, (Lines{"out 378 01", "out 37A 0A", "in 379 80", "out 37A 0B", "in 379 00",
                                  "out 278 02", "out 27A 0A", "in 279 80", "out 27A 0B", "in 279 00"}));
}

TEST_F(ProgrammerLinkTest, WithoutPortEveryExchangeTimesOut) {
  // The fixture plugs in no port, so the wait cannot succeed and one time-out notice is shown.
  EXPECT_EQ(ExchangeByte(session, 10, 0x01), kTimeOut);
  EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
}

// The link's side of the handshake against the simulated box.
TEST_F(ProgrammerLinkTest, HandshakeWithTheBoxTakesFiveAccessesWhenItAnswersAtOnce) {
  ProgrammerBox& box = PlugBox();
  ASSERT_EQ(ExchangeByte(session, 10, 0x3C), kOk);
  EXPECT_EQ(box.Trace(), (std::vector<BoxExchange>{{10, 0x3C}}));
  // Five accesses: data out, code out, one status read, strobe out and one status read.
  EXPECT_EQ(box.Counters().Total(), 5u);
  EXPECT_EQ(ReadDataByte(session), 0x3C);  // the loop-back of the data register
  EXPECT_FALSE(box.Busy());
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ProgrammerLinkTest, SlowBoxIsWaitedForUpToTimeOut) {
  BoxConfig config;
  config.AckDelay = 3;
  ProgrammerBox& box = PlugBox(config);
  // With AckDelay 3, each wait needs four reads, so eight status reads cover both waits.
  session.settings.TimeOut = 5;  // four reads may succeed; the box needs four
  ASSERT_EQ(ExchangeByte(session, 8, 0x10), kOk);
  EXPECT_EQ(box.Counters().StatusReads, 8u);
  // The 0x10 written to register 8 turned on the box's programming-voltage switch.
  EXPECT_TRUE(box.VppSwitch());

  session.settings.TimeOut = 4;  // only three reads may succeed
  EXPECT_EQ(ExchangeByte(session, 8, 0x00), kTimeOut);
  EXPECT_EQ(ui.Notices(), std::vector<std::string>{kTimeOutMessage});
  EXPECT_TRUE(box.VppSwitch());
}

}  // namespace

}  // namespace zevode
