#pragma once

#include "base/StatusCode.h"

namespace zevode {

struct Session;

// The operations as the front-ends run them, composed once for both.

inline constexpr const char* kHighVoltageRefusedFormat =
    "%s wird mit hoher Programmierspannung gebrannt,\ndie dieses Programmiergerät nicht anlegt !\n\n"
    "Auslesen, Leertest, Prüfen und Löschen gehen.";
inline constexpr const char* kNotErasedFormat = "Baustein nicht gelöscht !\nAdresse 0x%06lX\nGelesen 0x%02X";

// "Brennen": programs the current data file; when that succeeded and
// "Baustein prüfen" is on, the chip is verified against the same file
// without a header box. The programming result, or the verify's when it ran.
// A chip that this programmer cannot program (a high-voltage EPROM) is
// refused before anything is read or sent: kChipUnfit.
StatusCode ProgramThenVerify(Session& session);

// The result line of a stand-alone erase that worked.
inline constexpr const char* kChipErasedNotice = "EEPROM gelöscht";

// The chip erase on its own: idle, the header box ("*** EEPROM löschen ***"),
// then the erase, and the chip read back to the first cell that is not
// blank. kOk also for Cancel in the header box (nothing done); kTimeOut when
// the link failed; kVerifyDiffers, with the cell shown, when the chip is not
// blank afterwards; kCancelled when "Abbrechen" stopped the check.
StatusCode EraseAfterHeader(Session& session);

}  // namespace zevode
