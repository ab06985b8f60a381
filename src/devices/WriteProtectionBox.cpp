#include "devices/WriteProtectionBox.h"

#include "app/Session.h"

void UpdateWriteProtectionBox(Session& session) {
  const int protEn = session.ui.ListItemValue(ControlId::kDeviceList, session.settings.DeviceIndex);
  session.ui.EnableControl(ControlId::kWriteProtectionBox, protEn != 0);
}
