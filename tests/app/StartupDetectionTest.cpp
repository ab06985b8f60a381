#include "app/StartupDetection.h"

#include <gtest/gtest.h>

#include "backend/PortAccess.h"
#include "base/StatusCode.h"
#include "platform/WindowMarker.h"
#include "support/LinkFixture.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

const std::string kNotFoundBox = std::string("MessageBox[OK] ") + kHardwareNotFoundNotice;

using DetectionTest = LinkFixture;

TEST_F(DetectionTest, StartUpFindsTheBoxAtTheFirstAttempt) {
  PlugBox();
  StartupDetection(session);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_FALSE(session.DemoMode);
  EXPECT_FALSE(dir.Exists("KORVEX.INI"));
}

// Another program drives the box (a zevode-cli run): the window's probe
// would land amid its exchanges, so the box is left alone, and the window
// does not go into Demo mode; its commands detect the box again.
TEST_F(DetectionTest, StartUpLeavesABoxThatAnotherProgramDrivesAlone) {
  ProgrammerBox& box = PlugBox();
  WindowMarker otherProgram;
  ASSERT_TRUE(otherProgram.HoldBox(BoxMarkerKey(session, session.backend)));
  StartupDetection(session);
  EXPECT_EQ(ui.calls, (Lines{std::string("MessageBox[OK] ") + kProgrammerBusyNotice}));
  EXPECT_FALSE(session.DemoMode);
  EXPECT_EQ(box.Counters().ControlWrites, 0u);
  EXPECT_EQ(box.Counters().StatusReads, 0u);
  otherProgram.Release();
  StartupDetection(session);
  EXPECT_EQ(ui.calls.size(), 1u);
  EXPECT_GT(box.Counters().ControlWrites, 0u);
}

TEST_F(DetectionTest, UnpluggedBoxEndsInDemoModeAfterSearchHardwareAttempts) {
  ProgrammerBox& box = PlugBox(WithFault("unplugged"));
  session.settings.MessageBeap = 1;
  ui.prefsDialogs.push_back([&](PrefsFields&, const PrefsValidator&) {
    EXPECT_FALSE(dir.Exists("KORVEX.INI"));
    return false;
  });
  ui.onMessageBox = [&](const std::string&) { EXPECT_FALSE(dir.Exists("KORVEX.INI")); };
  StartupDetection(session);
  EXPECT_EQ(ui.calls, (Lines{"Beep", kTimeOutBox, "PrefsDialog 0x378 10000 85 32 1", "Beep", kTimeOutBox, "Beep",
                             kNotFoundBox}));
  EXPECT_TRUE(session.DemoMode);
  EXPECT_NE(dir.Read("KORVEX.INI").find("PortAdress=378"), std::string::npos);
  // Each attempt stopped at the initial handshake: one control write, TimeOut reads.
  EXPECT_EQ(box.Counters().ControlWrites, 2u);
  EXPECT_EQ(box.Counters().StatusReads, 20000u);
}

TEST_F(DetectionTest, EachFurtherAttemptOpensThePreferencesFirst) {
  PlugBox(WithFault("stuck-busy"));
  session.settings.SearchHardware = 3;
  StartupDetection(session);
  EXPECT_EQ(ui.calls, (Lines{kTimeOutBox, "PrefsDialog 0x378 10000 85 32 0", kTimeOutBox,
                             "PrefsDialog 0x378 10000 85 32 0", kTimeOutBox, kNotFoundBox}));
  EXPECT_TRUE(session.DemoMode);
}

TEST_F(DetectionTest, FoundAtTheSecondAttemptOnceThePreferencesMoveThePort) {
  BoxConfig config;
  config.Base = 0x278;
  PlugBox(config);
  ui.prefsDialogs.push_back([](PrefsFields& fields, const PrefsValidator& validate) {
    fields.PortText = "0x278";
    EXPECT_EQ(validate(fields).Field, PrefsField::kNone);
    return true;
  });
  StartupDetection(session);
  EXPECT_EQ(ui.calls, (Lines{kTimeOutBox, "PrefsDialog 0x378 10000 85 32 0"}));
  EXPECT_FALSE(session.DemoMode);
  EXPECT_EQ(session.settings.PortAdress, 0x278u);
  EXPECT_FALSE(dir.Exists("KORVEX.INI"));
}

TEST_F(DetectionTest, NothingIsDetectedWithoutPortAccess) {
  ProgrammerBox& box = PlugBox();
  session.DemoMode = true;
  StartupDetection(session);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(box.Counters().Total(), 0u);
  EXPECT_FALSE(dir.Exists("KORVEX.INI"));
}

}  // namespace

}  // namespace zevode
