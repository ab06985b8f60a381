#pragma once

struct Session;

// The manufacturer and chip lists of the main window and the "Daten" notice.

// Fills both lists and loads the selected chip's record (its messages show a
// broken entry at once).
void FillListsAtStartup(Session& session);
void ManufacturerSelected(Session& session, int position);
void DeviceSelected(Session& session, int position);
void ShowDeviceData(Session& session);
