#include "app/Controls.h"

#include <array>

#include "app/WindowSession.h"
#include "app/WriteProtectionBox.h"

namespace zevode {

namespace {

// The order in which the input controls are disabled and enabled again.
constexpr std::array kInputControls = {
    ControlId::kProgramButton,    ControlId::kVerifyButton,      ControlId::kBlankCheckButton,
    ControlId::kReadButton,       ControlId::kNewFileButton,     ControlId::kPrefsButton,
    ControlId::kDataButton,       ControlId::kManufacturerList,  ControlId::kDeviceList,
    ControlId::kVerifyBox,        ControlId::kFFSaveBox,         ControlId::kTestChecksumBox,
    ControlId::kEraseBox,         ControlId::kWriteProtectionBox, ControlId::kPageWriteBox,
    ControlId::kFileNameField,
};

}  // namespace

void DisableControls(WindowSession& session) {
  for (ControlId id : kInputControls) session.window.EnableControl(id, false);
}

void EnableControls(WindowSession& session) {
  for (ControlId id : kInputControls) {
    if (id != ControlId::kWriteProtectionBox) session.window.EnableControl(id, true);
  }
  UpdateWriteProtectionBox(session);
}

}  // namespace zevode
