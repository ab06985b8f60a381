#include "link/Detection.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/LinkFixtureOf.h"
#include "base/StatusCode.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;
using Trace = std::vector<BoxExchange>;

// Every register write of a successful detection, in order.
const Trace kDetectionTrace = {
    {12, 0x80}, {14, 0x80}, {6, 0}, {2, 0}, {0, 0}, {8, 0}, {4, 0}, {10, 0},  // set-up
    {4, 0},     {8, 0},                                                          // reads 0x00
    {10, 0xAA}, {10, 0xAA}, {4, 0}, {8, 0},                                      // reads 0xAA
    {10, 0x55}, {4, 0},     {8, 0},                                              // reads 0x55
    {10, 0},
};

// A chip whose outputs always drive one byte, hiding the loop-back.
class DrivingChip : public SocketChip {
 public:
  explicit DrivingChip(uint8_t byte) : byte_(byte) {}
  void Drive(const SocketLines&) override {}
  std::optional<uint8_t> DataOutput(const SocketLines&) override { return byte_; }

 private:
  uint8_t byte_;
};

using DetectionTest = SessionLinkFixture;

TEST_F(DetectionTest, BoxAnsweringCorrectlyIsFound) {
  ProgrammerBox& box = PlugBox();
  session.link.Reg0Shadow = 0x40;
  session.link.Reg2Shadow = 0x12;
  session.link.Reg4Shadow = 0x20;
  session.link.Reg8Shadow = 0x80;
  EXPECT_EQ(DetectProgrammer(session), kOk);
  EXPECT_EQ(box.Trace(), kDetectionTrace);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(session.link.Reg0Shadow, 0);
  EXPECT_EQ(session.link.Reg2Shadow, 0x12);  // left as it was
  EXPECT_EQ(session.link.Reg4Shadow, 0);
  EXPECT_EQ(session.link.Reg8Shadow, 0);
  EXPECT_EQ(box.Register(12), 0x80);
  EXPECT_EQ(box.Register(14), 0x80);
}

TEST_F(DetectionTest, AnotherDeviceOnThePortFailsWithoutANoticeOfItsOwn) {
  ProgrammerBox& box = PlugBox(WithFault("no-loopback"));
  EXPECT_EQ(DetectProgrammer(session), kWrongAnswer);
  EXPECT_TRUE(ui.calls.empty());
  // It stopped at the first loop-back read.
  EXPECT_EQ(box.Trace(), Trace(kDetectionTrace.begin(), kDetectionTrace.begin() + 10));
}

TEST_F(DetectionTest, LoopBackMustReadEachTestValue) {
  // Something in the socket drives 0xAA where 0x00 is expected: step 6 fails.
  ProgrammerBox& box = PlugBox();
  box.InsertChip(std::make_unique<DrivingChip>(0xAA));
  EXPECT_EQ(DetectProgrammer(session), kWrongAnswer);
  EXPECT_EQ(box.Trace().size(), 10u);

  // Driving 0x00 passes step 6 and fails at the 0xAA test.
  box.ClearTrace();
  box.InsertChip(std::make_unique<DrivingChip>(0x00));
  EXPECT_EQ(DetectProgrammer(session), kWrongAnswer);
  EXPECT_EQ(box.Trace().size(), 14u);
  EXPECT_TRUE(ui.calls.empty());
}

// A box lost at any exchange of the detection: the detection fails, with
// one time-out notice, not one per exchange that follows.
TEST_F(DetectionTest, BoxLostDuringDetectionShowsOneTimeOutAndFails) {
  for (size_t answered = 1; answered < kDetectionTrace.size(); ++answered) {
    SCOPED_TRACE(answered);
    ui.calls.clear();
    ProgrammerBox& box = PlugBox(WithFault("unplug-after=" + std::to_string(answered)));
    EXPECT_NE(DetectProgrammer(session), kOk);
    EXPECT_EQ(box.Trace(), Trace(kDetectionTrace.begin(), kDetectionTrace.begin() + static_cast<long>(answered)));
    EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
  }
}

}  // namespace

}  // namespace zevode
