#include "sim/BoxConfig.h"

#include <gtest/gtest.h>

namespace zevode {

namespace {

TEST(BoxConfigTest, PortIsHexadecimalAndLeavesRoomForThreeRegisters) {
  EXPECT_EQ(ParseBoxPort("378"), 0x378);
  EXPECT_EQ(ParseBoxPort("0x278"), 0x278);
  EXPECT_EQ(ParseBoxPort("d010"), 0xD010);
  EXPECT_EQ(ParseBoxPort("FFFD"), 0xFFFD);
  for (const char* bad : {"", "0", "FFFE", "10000", "378h", "0x", "-378", "3 78"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseBoxPort(bad));
  }
}

TEST(BoxConfigTest, FaultsAndTheirParameters) {
  struct Case {
    const char* text;
    BoxFault kind;
    uint32_t count;
    uint32_t address;
    uint8_t mask;
    const char* written;
    uint32_t position = kDefaultPreemptPosition;
  };
  const Case cases[] = {
      {"none", BoxFault::kNone, 0, 0, 0, "none"},
      {"Unplugged", BoxFault::kUnplugged, 0, 0, 0, "unplugged"},
      {"unplug-after=25", BoxFault::kUnplugAfter, 25, 0, 0, "unplug-after=25"},
      {"stuck-busy", BoxFault::kStuckBusy, 0, 0, 0, "stuck-busy"},
      {"no-loopback", BoxFault::kNoLoopback, 0, 0, 0, "no-loopback"},
      {"slow-ack", BoxFault::kSlowAck, kDefaultSlowAck, 0, 0, "slow-ack=1000"},
      {"slow-ack=7", BoxFault::kSlowAck, 7, 0, 0, "slow-ack=7"},
      {"never-completes", BoxFault::kNeverCompletes, 0, 0, 0, "never-completes"},
      {"slow-chip", BoxFault::kSlowChip, 0, 0, 0, "slow-chip"},
      {"stuck-bit=1F0:80", BoxFault::kStuckBit, 0, 0x1F0, 0x80, "stuck-bit=1F0:80"},
      {"stuck-bit=0x7FFFF:0x01", BoxFault::kStuckBit, 0, 0x7FFFF, 0x01, "stuck-bit=7FFFF:1"},
      {"factory-protected", BoxFault::kFactoryProtected, 0, 0, 0, "factory-protected"},
      {"preempt=500", BoxFault::kPreempt, 500, 0, 0, "preempt=500"},
      {"Preempt=10000000", BoxFault::kPreempt, 10000000, 0, 0, "preempt=10000000"},
      {"preempt=3000@1", BoxFault::kPreempt, 3000, 0, 0, "preempt=3000@1", 1},
      {"preempt=3000@2", BoxFault::kPreempt, 3000, 0, 0, "preempt=3000", 2},
      {"preempt=20000@1000", BoxFault::kPreempt, 20000, 0, 0, "preempt=20000@1000", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<FaultSetting> fault = ParseBoxFault(c.text);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->Kind, c.kind);
    EXPECT_EQ(fault->Count, c.count);
    EXPECT_EQ(fault->Address, c.address);
    EXPECT_EQ(fault->Mask, c.mask);
    EXPECT_EQ(fault->Position, c.position);
    EXPECT_EQ(FaultText(*fault), c.written);
  }
  for (const char* bad : {"", "melted", "unplug-after", "unplug-after=", "unplug-after=x", "unplug-after=-1",
                          "stuck-bit=10", "stuck-bit=10:0", "stuck-bit=10:100", "stuck-bit=100000:1", "none=1", "preempt", "preempt=0",
                          "preempt=10000001", "preempt=1ms", "preempt=500@", "preempt=500@0", "preempt=500@1001",
                          "preempt=@2", "preempt=500@2@3"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseBoxFault(bad));
  }
}

TEST(BoxConfigTest, SpeedAndChipNames) {
  EXPECT_EQ(ParseBoxSpeed("fast"), BoxSpeed::kFast);
  EXPECT_EQ(ParseBoxSpeed("Real"), BoxSpeed::kReal);
  EXPECT_FALSE(ParseBoxSpeed("warp"));
  EXPECT_EQ(ParseBoxChip("AUTO"), "auto");
  EXPECT_EQ(ParseBoxChip("AT28C256"), "AT28C256");
  EXPECT_EQ(ParseBoxChip("W29C020-90"), "W29C020-90");
  EXPECT_FALSE(ParseBoxChip("AT28C256 x"));
  EXPECT_FALSE(ParseBoxChip("../chip"));
}

}  // namespace

}  // namespace zevode
