#include "link/ProgrammerCommands.h"

#include <gtest/gtest.h>

#include "support/ExpectedTraces.h"
#include "support/LinkFixtureOf.h"
#include "base/Format.h"

namespace zevode {

namespace {

class ProgrammerCommandsTest : public SessionLinkFixture {
 protected:
  ProgrammerCommandsTest() : box(PlugBox()) {}

  void UseChip(int package, uint32_t memorySize, uint8_t vccCode = 100, uint8_t vppCode = 0) {
    session.device.Package = package;
    session.device.MemorySize = memorySize;
    session.device.VccCode = vccCode;
    session.device.VppCode = vppCode;
  }

  // Presents address with the cache invalidated, so all three registers go out.
  Trace Present(uint32_t address) {
    box.ClearTrace();
    session.files.ChipAddress = address;
    InvalidateAddressCache(session);
    SetChipAddress(session);
    return box.Trace();
  }

  ProgrammerBox& box;
};

TEST_F(ProgrammerCommandsTest, AddressMappingByPackageAndSize) {
  struct Case {
    const char* name;
    int package;
    uint32_t memorySize;
    uint32_t address;
    uint8_t reg0Before;
    Trace expected;
  };
  const Case cases[] = {
      // Lines a smaller chip lacks are held at 1; bit 6 is the 28-pin write enable.
      {"28 pins 8 KB", 28, 8192, 0x1234, 0x00, {{6, 0x34}, {2, 0xF2}, {0, 0x0F}}},
      // Line 14 of a 32 KB chip moves to bit 7.
      {"28 pins 32 KB line 14", 28, 32768, 0x4000, 0x00, {{6, 0x00}, {2, 0xC0}, {0, 0x0F}}},
      {"28 pins 32 KB at 0", 28, 32768, 0x0000, 0x00, {{6, 0x00}, {2, 0x40}, {0, 0x0F}}},
      {"28 pins 32 KB top byte", 28, 32768, 0x7FFF, 0x00, {{6, 0xFF}, {2, 0xFF}, {0, 0x0F}}},
      {"28 pins 2 KB", 28, 2048, 0x07FF, 0x00, {{6, 0xFF}, {2, 0xFF}, {0, 0x0F}}},
      {"28 pins 4 KB", 28, 4096, 0x0000, 0x00, {{6, 0x00}, {2, 0xF0}, {0, 0x0F}}},
      {"24 pins 2 KB", 24, 2048, 0x07FF, 0x00, {{6, 0xFF}, {2, 0x0F}, {0, 0x0F}}},
      {"24 pins 1 KB", 24, 1024, 0x0000, 0x00, {{6, 0x00}, {2, 0x0C}, {0, 0x0F}}},
      {"24 pins 512 bytes", 24, 512, 0x0000, 0x00, {{6, 0x00}, {2, 0x0E}, {0, 0x0F}}},
      // Top nibble: 512 KB copies bit 2 into bit 3.
      {"512 KB top 4", 32, 524288, 0x40000, 0x00, {{6, 0x00}, {2, 0x00}, {0, 0x0C}}},
      {"512 KB top 0", 32, 524288, 0x00000, 0x00, {{6, 0x00}, {2, 0x00}, {0, 0x04}}},
      {"512 KB top 3", 32, 524288, 0x3ABCD, 0x00, {{6, 0xCD}, {2, 0xAB}, {0, 0x07}}},
      {"256 KB top 3", 32, 262144, 0x30000, 0x00, {{6, 0x00}, {2, 0x00}, {0, 0x0F}}},
      {"128 KB top 1", 32, 131072, 0x10000, 0x00, {{6, 0x00}, {2, 0x00}, {0, 0x0F}}},
      {"128 KB top 0", 32, 131072, 0x00000, 0x00, {{6, 0x00}, {2, 0x00}, {0, 0x0E}}},
      {"64 KB", 32, 65536, 0x0FEDC, 0x00, {{6, 0xDC}, {2, 0xFE}, {0, 0x0F}}},
      // A 28-pin 64 KB chip has no write enable: the line carries address 14.
      {"28 pins 64 KB at 0", 28, 65536, 0x0000, 0x00, {{6, 0x00}, {2, 0x00}, {0, 0x0F}}},
      {"28 pins 64 KB line 14", 28, 65536, 0x4000, 0x00, {{6, 0x00}, {2, 0x40}, {0, 0x0F}}},
      {"28 pins 64 KB line 15", 28, 65536, 0xBFFF, 0x00, {{6, 0xFF}, {2, 0xBF}, {0, 0x0F}}},
      // The upper half of register 0 (switches, 32-pin write enable) is kept.
      {"28 pins supply kept", 28, 8192, 0x0000, 0x80, {{6, 0x00}, {2, 0xE0}, {0, 0x8F}}},
      {"32 pins write enable kept", 32, 131072, 0x00000, 0x4B, {{6, 0x00}, {2, 0x00}, {0, 0x4E}}},
      // A package the socket does not know gets the raw high byte.
      {"unknown package", 40, 8192, 0x1234, 0x00, {{6, 0x34}, {2, 0x12}, {0, 0x0F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseChip(c.package, c.memorySize);
    session.link.Reg0Shadow = c.reg0Before;
    EXPECT_EQ(Present(c.address), c.expected);
    EXPECT_EQ(session.link.Reg2Shadow, c.expected[1].Data);
    EXPECT_EQ(session.link.Reg0Shadow, c.expected[2].Data);
  }
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ProgrammerCommandsTest, AddressRegistersGoOutOnlyWhenTheirRawBitsChange) {
  UseChip(32, 131072);
  Present(0x000FE);
  struct Step {
    uint32_t address;
    Trace expected;
  };
  const Step steps[] = {
      {0x000FF, {{6, 0xFF}}},
      {0x00100, {{6, 0x00}, {2, 0x01}}},  // register 0 is not sent
      {0x00101, {{6, 0x01}}},
      {0x0FFFF, {{6, 0xFF}, {2, 0xFF}}},
      {0x10000, {{6, 0x00}, {2, 0x00}, {0, 0x0F}}},
      {0x10000, {{6, 0x00}}},  // the low byte is sent every time
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(Formatted("address %05X", step.address));
    box.ClearTrace();
    session.files.ChipAddress = step.address;
    SetChipAddress(session);
    EXPECT_EQ(box.Trace(), step.expected);
  }
  EXPECT_EQ(session.link.CachedAddressHigh, 0x00);
  EXPECT_EQ(session.link.CachedAddressTop, 0x01);
}

TEST_F(ProgrammerCommandsTest, InvalidatingTheCacheForcesBothRegistersForAnyAddress) {
  UseChip(32, 524288);
  // High byte 0xFF and top nibble 0xF are the wrap-around cases of "plus 1".
  for (const uint32_t address : {0x00000u, 0x0FF00u, 0xF0000u, 0xFFFFFu, 0x12345u}) {
    SCOPED_TRACE(Formatted("address %05X", address));
    session.files.ChipAddress = address;
    SetChipAddress(session);  // caches now hold this address
    EXPECT_EQ(Present(address).size(), 3u);
  }
}

TEST_F(ProgrammerCommandsTest, ByteWriteInsideAPage) {
  UseChip(28, 8192);
  session.link.CachedAddressHigh = 0;
  session.link.CachedAddressTop = 0;
  session.files.ChipAddress = 0x0123;
  WriteByteInPage(session, 0x5A);
  EXPECT_EQ(box.Trace(), (Trace{{6, 0x23}, {2, 0xE1}, {10, 0x5A}, {2, 0xA1}, {2, 0xE1}}));
  EXPECT_EQ(box.Register(2), 0xE1);
}

// A 28-pin chip above 32 KB has no write-enable pin: register 2 bit 6 is its
// address line 14, so a byte write leaves it to the address, and the next
// address of the same 256 bytes still reaches the chip as it was sent.
TEST_F(ProgrammerCommandsTest, TwentyEightPinChipsAbove32KBKeepLine14ThroughAWrite) {
  struct Case {
    const char* name;
    uint32_t memorySize;
    uint32_t address;
    Trace write;       // the byte write at address, caches invalid
    Trace next;        // SetChipAddress of address + 1
    uint8_t reg2After;
  };
  const Case cases[] = {
      {"64 KB, line 14 low", 65536, 0x0010, {{6, 0x10}, {2, 0x00}, {0, 0x0F}, {10, 0x5A}}, {{6, 0x11}}, 0x00},
      {"64 KB, line 14 high", 65536, 0x4010, {{6, 0x10}, {2, 0x40}, {0, 0x0F}, {10, 0x5A}}, {{6, 0x11}}, 0x40},
      // Up to 32 KB bit 6 is the write-enable line and is pulsed as before.
      {"32 KB", 32768, 0x0010,
       {{6, 0x10}, {2, 0x40}, {0, 0x0F}, {10, 0x5A}, {2, 0x00}, {2, 0x40}}, {{6, 0x11}}, 0x40},
      {"8 KB", 8192, 0x0010,
       {{6, 0x10}, {2, 0xE0}, {0, 0x0F}, {10, 0x5A}, {2, 0xA0}, {2, 0xE0}}, {{6, 0x11}}, 0xE0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseChip(28, c.memorySize);
    session.link.Reg0Shadow = 0;
    session.files.ChipAddress = c.address;
    InvalidateAddressCache(session);
    box.ClearTrace();
    WriteByteInPage(session, 0x5A);
    EXPECT_EQ(box.Trace(), c.write);
    box.ClearTrace();
    session.files.ChipAddress = c.address + 1;
    SetChipAddress(session);
    EXPECT_EQ(box.Trace(), c.next);
    EXPECT_EQ(session.link.Reg2Shadow, c.reg2After);
    EXPECT_EQ(box.Register(2), c.reg2After);

    // Both write-enable operations alone.
    box.ClearTrace();
    WriteEnableLow(session);
    WriteEnableHigh(session);
    EXPECT_EQ(box.Trace().size(), c.memorySize > 32768 ? 0u : 2u);
    EXPECT_EQ(session.link.Reg2Shadow, c.reg2After);
  }
}

TEST_F(ProgrammerCommandsTest, ControlLinesPerPackage) {
  struct Case {
    int package;
    Trace low;
    Trace high;
  };
  const Case cases[] = {
      {24, {{2, 0x00}}, {{2, 0x08}}},
      {28, {{2, 0x00}}, {{2, 0x40}}},
      {32, {{0, 0x00}}, {{0, 0x40}}},
      {27, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    UseChip(c.package, 8192);
    session.link.Reg0Shadow = 0;
    session.link.Reg2Shadow = 0;
    box.ClearTrace();
    WriteEnableLow(session);
    EXPECT_EQ(box.Trace(), c.low);
    box.ClearTrace();
    WriteEnableHigh(session);
    EXPECT_EQ(box.Trace(), c.high);
  }

  box.ClearTrace();
  session.link.Reg4Shadow = 0x20;  // the timer bit is left alone
  ChipEnable(session, Line::kInactive);
  OutputEnable(session, Line::kInactive);
  ChipEnable(session, Line::kActive);
  OutputEnable(session, Line::kActive);
  EXPECT_EQ(box.Trace(), (Trace{{4, 0x60}, {4, 0xE0}, {4, 0xA0}, {4, 0x20}}));
}

TEST_F(ProgrammerCommandsTest, SendVoltagesShiftsSupplyThenProgrammingLevelMostSignificantBitFirst) {
  session.link.VccLevel = 100;  // 5.0 V
  session.link.VppLevel = 0;
  SendVoltages(session);
  const Trace& trace = box.Trace();
  ASSERT_EQ(trace.size(), 51u);
  // The data bit presented at each rising clock edge.
  std::vector<int> bits;
  for (size_t i = 1; i < trace.size(); ++i) {
    if ((trace[i].Data & 0x01) != 0 && (trace[i - 1].Data & 0x01) == 0) bits.push_back((trace[i].Data >> 1) & 1);
  }
  EXPECT_EQ(bits, (std::vector<int>{0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(trace[48], (BoxExchange{4, 0x04}));  // the load strobe
  EXPECT_EQ(trace[49], (BoxExchange{4, 0x00}));
  EXPECT_EQ(trace[50], (BoxExchange{4, 0x00}));
  EXPECT_EQ(box.VccLevel(), 100);
  EXPECT_EQ(box.VppLevel(), 0);

  // Both levels take effect together at the strobe; the other line bits stay.
  box.ClearTrace();
  session.link.Reg4Shadow = 0xC0;
  session.link.VccLevel = 0x01;
  session.link.VppLevel = 0x80;
  SendVoltages(session);
  EXPECT_EQ(box.Trace(), VoltageShift(0x01, 0x80, 0xC0));
  EXPECT_EQ(box.VccLevel(), 0x01);
  EXPECT_EQ(box.VppLevel(), 0x80);
  EXPECT_EQ(session.link.Reg4Shadow, 0xC0);
}

TEST_F(ProgrammerCommandsTest, PowerUpAfterEnterIdleFor32PinChip) {
  UseChip(32, 131072, 100);
  EnterIdle(session);
  box.ClearTrace();
  PowerUp(session);
  // Register 0 goes out with the write enable (bit 6) inactive, so that the
  // first chip enable starts no write cycle.
  const Trace expected = Trace{{8, 0x00}} + VoltageShift(100, 0, 0x00) + Settle(0x00) + Trace{{8, 0x80}} +
                         Settle(0x00) + Trace{{6, 0x00}, {2, 0x00}, {0, 0x4E}, {4, 0x40}, {4, 0xC0}};
  EXPECT_EQ(box.Trace(), expected);
  EXPECT_TRUE(box.SupplySwitch32());
  EXPECT_FALSE(box.SupplySwitch28());
  EXPECT_EQ(box.VccMillivolts(), 5000u);
  EXPECT_EQ(session.files.ChipAddress, 0u);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ProgrammerCommandsTest, EachPackageClosesItsOwnSupplySwitch) {
  struct Case {
    int package;
    uint8_t reg0;
    uint8_t reg8;
  };
  // A 32-pin chip also gets its write enable (register 0 bit 6) inactive.
  const Case cases[] = {{24, 0x4F, 0x00}, {28, 0x8F, 0x00}, {32, 0x4F, 0x80}, {0, 0x0F, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    UseChip(c.package, 8192);
    EnterIdle(session);
    PowerUp(session);
    EXPECT_EQ(box.Register(0), c.reg0);
    EXPECT_EQ(box.Register(8), c.reg8);
    EXPECT_EQ(box.Register(4), 0xC0);
  }
}

TEST_F(ProgrammerCommandsTest, EnterIdleAndPowerDownLeaveEveryRegisterAtZero) {
  // From a fully powered high-voltage state: the programming voltage is
  // lowered first, the supply last.
  UseChip(24, 2048, 100, 125);
  EnterIdle(session);
  PowerUpWithVpp(session);
  ASSERT_TRUE(box.VppSwitch());
  ASSERT_TRUE(box.SupplySwitch24());

  box.ClearTrace();
  PowerDown(session);
  const Trace expected = VoltageShift(100, 0, 0xC0) + Trace{{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00},
                                                           {10, 0x00}} +
                         VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}} + Settle(0x00);
  EXPECT_EQ(box.Trace(), expected);
  for (const uint8_t code : {0, 2, 4, 6, 8, 10}) EXPECT_EQ(box.Register(code), 0) << "register " << int{code};
  EXPECT_EQ(box.VccLevel(), 0);
  EXPECT_EQ(box.VppLevel(), 0);

  // EnterIdle from a dirty state: the supply level is lowered before the
  // 32-pin switch opens, the programming level after it.
  UseChip(32, 131072, 100, 125);
  EnterIdle(session);
  PowerUpWithVpp(session);
  session.link.Reg4Shadow = 0xC0;
  box.ClearTrace();
  EnterIdle(session);
  const Trace idle = Trace{{8, 0x80}, {10, 0x00}, {6, 0x00}, {2, 0x00}, {0, 0x00}} + VoltageShift(0, 125, 0xC0) +
                     Trace{{8, 0x00}} + VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}} + Settle(0x00);
  EXPECT_EQ(box.Trace(), idle);
  for (const uint8_t code : {0, 2, 4, 6, 8, 10}) EXPECT_EQ(box.Register(code), 0) << "register " << int{code};
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ProgrammerCommandsTest, PowerUpWithVppRaisesSupplyThenLinesThenProgrammingVoltage) {
  UseChip(28, 8192, 100, 125);
  EnterIdle(session);
  box.ClearTrace();
  PowerUpWithVpp(session);
  const Trace expected = VoltageShift(100, 0, 0x00) + Settle(0x00) +
                         Trace{{0, 0x80}, {6, 0x00}, {2, 0xE0}, {0, 0x8F}, {4, 0x40}, {4, 0xC0}} + Settle(0xC0) +
                         VoltageShift(100, 125, 0xC0) + Settle(0xC0) + Trace{{8, 0x10}} + Settle(0xC0);
  EXPECT_EQ(box.Trace(), expected);
  EXPECT_EQ(box.VppMillivolts(), 12500u);
  EXPECT_TRUE(box.VppSwitch());
}

TEST_F(ProgrammerCommandsTest, CommandWriteIsOneCycleWithItsOwnChipEnablePulse) {
  UseChip(28, 32768);
  EnterIdle(session);
  PowerUp(session);
  box.ClearTrace();
  CommandWrite(session, 0x5555, 0xAA);
  CommandWrite(session, 0x2AAA, 0x55);
  EXPECT_EQ(box.Trace(), (Trace{{6, 0x55}, {2, 0xD5}, {10, 0xAA}, {4, 0x80}, {2, 0x95}, {2, 0xD5}, {4, 0xC0},
                                {6, 0xAA}, {2, 0x6A}, {10, 0x55}, {4, 0x80}, {2, 0x2A}, {2, 0x6A}, {4, 0xC0}}));
  EXPECT_EQ(session.files.ChipAddress, 0x2AAAu);
}

TEST_F(ProgrammerCommandsTest, UnlockAddressesByProtEn) {
  EXPECT_EQ(UnlockAddresses(0), std::nullopt);
  EXPECT_EQ(UnlockAddresses(1), (UnlockPair{0x555, 0x2AA}));
  EXPECT_EQ(UnlockAddresses(2), (UnlockPair{0x1555, 0xAAA}));
  EXPECT_EQ(UnlockAddresses(3), (UnlockPair{0x5555, 0x2AAA}));
  EXPECT_EQ(UnlockAddresses(4), std::nullopt);
  EXPECT_EQ(UnlockAddresses(-1), std::nullopt);
}

}  // namespace

}  // namespace zevode
