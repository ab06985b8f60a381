#include "app/Controls.h"

#include <array>

#include "app/Session.h"
#include "devices/WriteProtectionBox.h"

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

void DisableControls(Session& session) {
  for (ControlId id : kInputControls) session.ui.EnableControl(id, false);
}

void EnableControls(Session& session) {
  for (ControlId id : kInputControls) {
    if (id != ControlId::kWriteProtectionBox) session.ui.EnableControl(id, true);
  }
  UpdateWriteProtectionBox(session);
}
