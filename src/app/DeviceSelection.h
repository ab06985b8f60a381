#pragma once

#include "base/StatusCode.h"

namespace zevode {

struct WindowSession;

// The manufacturer and chip lists of the main window and the "Daten" notice.
// Both lists are filled from a fresh scan of the library; ManufIndex and
// DeviceIndex are the positions of the selected entries.

// Fills both lists and loads the selected chip's record (its messages show a
// broken entry at once).
void FillListsAtStartup(WindowSession& session);

// One entry per enabled manufacturer, or "Keine Hersteller". kOk when at
// least one manufacturer was listed, else kNoFurtherEntry.
StatusCode FillManufacturerList(WindowSession& session);
// One entry per valid chip of the manufacturer at ManufIndex, with its
// ProtEn as item value, or "Keine Bausteine". kOk when at least one chip was
// listed, else kNoFurtherEntry.
StatusCode FillDeviceList(WindowSession& session);

// The user picked an entry (positions are 0-based; a negative position
// means no selection and changes nothing).
void ManufacturerSelected(WindowSession& session, int position);
void DeviceSelected(WindowSession& session, int position);

// "Daten": the selected chip's parameters in a notice.
void ShowDeviceData(WindowSession& session);

}  // namespace zevode
