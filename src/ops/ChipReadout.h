#pragma once

#include <cstdint>
#include <vector>

#include "base/StatusCode.h"
#include "files/HexFormat.h"
#include "session/Feedback.h"

namespace zevode {

struct Session;

// What the binary and the HEX save of "Auslesen" share: the header box and
// the reading of the chip into the block buffer.

inline constexpr const char* kSaveStatus = "Speichere Bausteindaten";
inline constexpr const char* kContentsStatus = "Lese Bausteininhalt";
inline constexpr const char* kChipReadNotice = "\nEEPROM gelesen\n";

// The header box before a read: chip, format label and byte count, OK or
// Cancel.
Answer ShowReadHeader(Session& session, HexFormat format);

// Fills BlockBuffer (and BlockFill) with chip bytes from ChipAddress on, one
// byte at a time with its progress step, until the block is full,
// ChipAddress reaches end, "Abbrechen" was clicked or the link has failed.
// A byte whose exchanges timed out is not taken: its value would be what an
// earlier answer left. Returns the number of bytes in the block.
uint32_t ReadChipBlock(Session& session, uint32_t end);

// Reads the whole powered chip into contents (MemorySize bytes), one
// progress step per byte. False when "Abbrechen" or a dead link cut it
// short: then contents are not the chip's.
bool ReadChipContents(Session& session, std::vector<uint8_t>& contents);

// The whole chip into contents as one operation, without a header box, for
// the views and checksums of its contents: idle, power up, read, power
// down. kOk; kTimeOut when the link failed; kCancelled after "Abbrechen".
StatusCode ReadChipIntoMemory(Session& session, std::vector<uint8_t>& contents);

}  // namespace zevode
