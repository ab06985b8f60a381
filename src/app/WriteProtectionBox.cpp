#include "app/WriteProtectionBox.h"

#include "app/WindowSession.h"

namespace zevode {

void UpdateWriteProtectionBox(WindowSession& session) {
  const int protEn = session.window.ListItemValue(ControlId::kDeviceList, session.settings.DeviceIndex);
  session.window.EnableControl(ControlId::kWriteProtectionBox, protEn != 0);
}

}  // namespace zevode
