#include "app/Controls.h"

#include <gtest/gtest.h>

#include "app/WindowSession.h"
#include "support/ScriptedUi.h"

namespace zevode {

namespace {

const std::vector<int> kOrder = {1002, 1003, 1000, 1001, 1006, 1007, 1010, 1004,
                                 1011, 1012, 1013, 1022, 1009, 1008, 1016, 1005};

TEST(ControlsTest, DisableControlsInOrder) {
  ScriptedUi ui;
  WindowSession session(ui);
  DisableControls(session);
  std::vector<std::string> expected;
  for (int id : kOrder) expected.push_back("EnableControl " + std::to_string(id) + " 0");
  EXPECT_EQ(ui.calls, expected);
}

TEST(ControlsTest, EnableControlsLeavesWriteProtectionToTheSelectedChip) {
  for (int protEn : {0, 2}) {
    SCOPED_TRACE(protEn);
    ScriptedUi ui;
    WindowSession session(ui);
    ui.AddListItem(ControlId::kDeviceList, "A", 1);
    ui.AddListItem(ControlId::kDeviceList, "B", protEn);
    session.settings.DeviceIndex = 1;
    ui.calls.clear();
    EnableControls(session);
    std::vector<std::string> expected;
    for (int id : kOrder) {
      if (id != 1008) expected.push_back("EnableControl " + std::to_string(id) + " 1");
    }
    expected.push_back(std::string("EnableControl 1008 ") + (protEn != 0 ? "1" : "0"));
    EXPECT_EQ(ui.calls, expected);
  }
}

}  // namespace

}  // namespace zevode
