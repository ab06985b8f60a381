#include "devices/DeviceSelection.h"

#include "app/Session.h"
#include "devices/WriteProtectionBox.h"

// The device library is not read yet: the lists stay empty.
void FillListsAtStartup(Session&) {}

void ManufacturerSelected(Session& session, int position) { session.settings.ManufIndex = position; }

void DeviceSelected(Session& session, int position) {
  session.settings.DeviceIndex = position;
  UpdateWriteProtectionBox(session);
}

void ShowDeviceData(Session&) {}
