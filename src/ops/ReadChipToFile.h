#pragma once

#include <cstdint>
#include <string>

#include "base/StatusCode.h"
#include "files/HexFormat.h"

namespace zevode {

struct Session;

inline constexpr const char* kSaveCancelledNotice = "Speichern abgebrochen !";
// The size rule: a chip is not saved in a format whose addresses end below
// its size (64 KB: Intel8, MotorolaS1, MosTechnology, Tektronix; 1 MB:
// IntelMCS86; 16 MB: MotorolaS2), where its upper part would overwrite the
// lower one.
bool TooBigForFormat(uint32_t memorySize, HexFormat format);
// Why it is refused: the format's limit, and the formats that hold the chip
// ("Die aktuelle Bausteingröße beträgt mehr als 64kB !\n...").
std::string TooBigForFormatNotice(uint32_t memorySize, HexFormat format);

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
