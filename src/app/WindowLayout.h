#pragma once

#include <array>

#include "app/ControlId.h"

namespace zevode {

// What a place of the main window holds.
enum class ControlKind { kStatic, kProgress, kButton, kDefaultButton, kEdit, kCombo, kPicture, kGroup, kCheck };

// The main window's controls in dialog units (x, y, width, height), in the
// order of the tab key; both front-ends build the window from this table.
// kNoControl marks the two controls without an id; the group box comes
// before its check boxes so that they lie above it.
struct ControlLayout {
  ControlId Id;
  ControlKind What;
  const char* Text;
  int X, Y, Width, Height;
};
inline constexpr std::array kControls = {
    ControlLayout{ControlId::kNoControl, ControlKind::kPicture, "socket", 7, 7, 43, 36},
    ControlLayout{ControlId::kStatusLine, ControlKind::kStatic, "Warte auf Eingaben", 56, 7, 201, 11},
    ControlLayout{ControlId::kProgressBar, ControlKind::kProgress, "", 56, 21, 150, 9},
    ControlLayout{ControlId::kCancelButton, ControlKind::kButton, "Abbrechen", 211, 18, 46, 14},
    ControlLayout{ControlId::kBlankCheckButton, ControlKind::kButton, "Leertest", 56, 36, 48, 15},
    ControlLayout{ControlId::kReadButton, ControlKind::kButton, "Auslesen", 107, 36, 48, 15},
    ControlLayout{ControlId::kProgramButton, ControlKind::kDefaultButton, "Brennen", 158, 36, 48, 15},
    ControlLayout{ControlId::kVerifyButton, ControlKind::kButton, "Prüfen", 209, 36, 48, 15},
    ControlLayout{ControlId::kManufacturerList, ControlKind::kCombo, "", 7, 57, 122, 12},
    ControlLayout{ControlId::kDeviceList, ControlKind::kCombo, "", 7, 72, 122, 12},
    ControlLayout{ControlId::kFileNameField, ControlKind::kEdit, "", 135, 57, 122, 12},
    ControlLayout{ControlId::kNewFileButton, ControlKind::kButton, "Neue Datei", 135, 71, 50, 14},
    ControlLayout{ControlId::kPrefsButton, ControlKind::kButton, "Prefs", 188, 71, 33, 14},
    ControlLayout{ControlId::kDataButton, ControlKind::kButton, "Daten", 224, 71, 33, 14},
    ControlLayout{ControlId::kNoControl, ControlKind::kGroup, "Optionen", 7, 90, 250, 50},
    ControlLayout{ControlId::kVerifyBox, ControlKind::kCheck, "Baustein prüfen", 14, 101, 115, 10},
    ControlLayout{ControlId::kEraseBox, ControlKind::kCheck, "Baustein löschen", 14, 113, 115, 10},
    ControlLayout{ControlId::kWriteProtectionBox, ControlKind::kCheck, "Schreibschutz", 14, 125, 115, 10},
    ControlLayout{ControlId::kFFSaveBox, ControlKind::kCheck, "Leerzellen speichern", 136, 101, 115, 10},
    ControlLayout{ControlId::kTestChecksumBox, ControlKind::kCheck, "Checksumme prüfen", 136, 113, 115, 10},
    ControlLayout{ControlId::kPageWriteBox, ControlKind::kCheck, "PageWrite", 136, 125, 115, 10},
};

inline constexpr int kWindowWidth = 264;
inline constexpr int kWindowHeight = 146;

}  // namespace zevode
