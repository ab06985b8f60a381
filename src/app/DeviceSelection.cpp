#include "app/DeviceSelection.h"

#include "base/DisplayText.h"
#include "session/Notices.h"
#include "app/WindowSession.h"
#include "base/StatusCode.h"
#include "devices/DeviceData.h"
#include "devices/DeviceLibrary.h"
#include "app/WriteProtectionBox.h"

namespace zevode {

namespace {

constexpr const char* kNoManufacturers = "Keine Hersteller";
constexpr const char* kNoDevices = "Keine Bausteine";

}  // namespace

void FillListsAtStartup(WindowSession& session) {
  if (FillManufacturerList(session) == kOk) FillDeviceList(session);
  // Only for its messages: a broken selected entry shows at once.
  LoadSelectedDevice(session);
}

StatusCode FillManufacturerList(WindowSession& session) {
  WindowUi& ui = session.window;
  Settings& settings = session.settings;
  ui.ClearList(ControlId::kManufacturerList);
  int count = 0;
  DeviceLibrary library(session);
  // A library that does not open keeps ManufIndex, so the stored choice
  // survives until the file is back.
  if (library.Open() == kOk) {
    std::string name;
    while (library.NextManufacturer(name) == kOk) {
      ui.AddListItem(ControlId::kManufacturerList, DisplayText(name), 0);
      ++count;
    }
    if (settings.ManufIndex > count - 1) settings.ManufIndex = 0;
    library.Close();
  }
  if (count == 0) ui.AddListItem(ControlId::kManufacturerList, kNoManufacturers, 0);
  ui.SelectListItem(ControlId::kManufacturerList, settings.ManufIndex);
  return count > 0 ? kOk : kNoFurtherEntry;
}

StatusCode FillDeviceList(WindowSession& session) {
  WindowUi& ui = session.window;
  Settings& settings = session.settings;
  ui.ClearList(ControlId::kDeviceList);
  int count = 0;
  DeviceLibrary library(session);
  if (library.Open() == kOk) {
    // A manufacturer that is not found has shown its message and left the
    // file at its end, so no device follows.
    library.SeekManufacturer(settings.ManufIndex);
    for (StatusCode result = library.NextDevice(); result != kNoFurtherEntry; result = library.NextDevice()) {
      if (result != kOk) continue;  // too few fields, or refused with its message
      ui.AddListItem(ControlId::kDeviceList, DisplayText(session.device.ChipName), session.device.ProtEn);
      ++count;
    }
    // DeviceIndex survives a change of manufacturer when the new list is
    // long enough.
    if (settings.DeviceIndex > count - 1) settings.DeviceIndex = 0;
    library.Close();
  }
  if (count == 0) ui.AddListItem(ControlId::kDeviceList, kNoDevices, 0);
  ui.SelectListItem(ControlId::kDeviceList, settings.DeviceIndex);
  UpdateWriteProtectionBox(session);
  return count > 0 ? kOk : kNoFurtherEntry;
}

void ManufacturerSelected(WindowSession& session, int position) {
  if (position < 0) return;
  session.settings.ManufIndex = position;
  FillDeviceList(session);
}

void DeviceSelected(WindowSession& session, int position) {
  if (position < 0) return;
  session.settings.DeviceIndex = position;
  UpdateWriteProtectionBox(session);
}

void ShowDeviceData(WindowSession& session) {
  if (LoadSelectedDevice(session) != kOk) return;
  MessageBoxBeep(session, DeviceDataText(session.device));
}

}  // namespace zevode
