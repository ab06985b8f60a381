#pragma once

namespace zevode {

// The main window's control ids. The Qt widgets carry the object name
// "control<id>" so that tests find them.
enum class ControlId : int {
  kNoControl = 0,             // a picture or group box that nothing addresses
  kBlankCheckButton = 1000,   // "Leertest"
  kReadButton = 1001,         // "Auslesen"
  kProgramButton = 1002,      // "Brennen" (default button)
  kVerifyButton = 1003,       // "Prüfen"
  kManufacturerList = 1004,   // combo box
  kFileNameField = 1005,      // read-only edit field
  kNewFileButton = 1006,      // "Neue Datei"
  kPrefsButton = 1007,        // "Prefs"
  kWriteProtectionBox = 1008, // "Schreibschutz"
  kEraseBox = 1009,           // "Baustein löschen"
  kDataButton = 1010,         // "Daten"
  kDeviceList = 1011,         // combo box
  kVerifyBox = 1012,          // "Baustein prüfen"
  kFFSaveBox = 1013,          // "Leerzellen speichern"
  kStatusLine = 1014,         // static text
  kCancelButton = 1015,       // "Abbrechen"
  kPageWriteBox = 1016,       // "PageWrite"
  kProgressBar = 1019,        // progress bar
  kTestChecksumBox = 1022,    // "Checksumme prüfen"
};

inline int ToInt(ControlId id) { return static_cast<int>(id); }

}  // namespace zevode
