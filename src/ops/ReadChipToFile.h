#pragma once

#include <cstdint>
#include <string>

#include "base/StatusCode.h"
#include "files/HexFormat.h"

namespace zevode {

struct Session;

inline constexpr const char* kSaveCancelledNotice = "Speichern abgebrochen !";
inline constexpr const char* kTooBigForFormatNotice =
    "Die aktuelle Bausteingröße beträgt mehr als 64kB !\nDas ausgewählte Datenformat unterstützt nur 64kB "
    "Daten.\nZum auslesen des Bausteines sind folgende Datei-Formate geeignet:\n\nBinär\nIntel MCS86\nIntel32\n"
    "Motorola S2\nMotorola S3\n\n\n*** Vorgang abgebrochen ! ***";

// The 64 KB rule: a chip larger than 64 KB is not saved in a format whose
// addresses end at 64 KB (Intel8, MotorolaS1, MosTechnology, Tektronix).
bool TooBigForFormat(uint32_t memorySize, HexFormat format);

// "Auslesen" without its dialog: reads the whole chip (addresses 0 to
// MemorySize - 1) into the file at path in format, a binary image for
// Binary and a HEX file for Intel8 to Tektronix. Runs inside the command
// frame, which has loaded the DeviceRecord. The programmer is idle while the
// header box shows and is powered down after every save, whatever happened;
// "Speichern abgebrochen !" follows a click on "Abbrechen". kOk when saved
// or refused in the header box, kWriteFailed otherwise.
//
// Once an exchange has timed out, the answers are stale: the save then ends
// at its next byte, reports no success, leaves no file built from them and
// still powers down; the time-out notice is shown once.
StatusCode ReadChipToFile(Session& session, const std::string& path, HexFormat format);

}  // namespace zevode
