#pragma once

#include <cstdint>
#include <optional>

#include "base/StatusCode.h"

namespace zevode {

struct Session;

inline constexpr const char* kBlankCheckStatus = "Leertest";
inline constexpr const char* kBlankCheckCancelled = "Leertest abgebrochen !";
inline constexpr const char* kChipIsBlank = "Baustein ist leer";

// "Leertest": reads every byte of the chip in the socket and shows each one
// that is not 0xFF, the value of an erased cell. Runs inside the command
// frame, which has loaded the DeviceRecord. The outcome is told to the user
// by notices; the result repeats it for a caller that has no window to look
// at: kOk when the chip is blank or the header box was cancelled,
// kVerifyDiffers when a byte was not 0xFF or "Abbrechen" stopped the run,
// kTimeOut when the programmer stopped answering.
//
// Once an exchange has timed out, the answers are stale: the check then
// shows no difference built from them and no "Baustein ist leer", ends at its
// next byte and still powers down; the time-out notice is shown once.
StatusCode BlankCheck(Session& session);

// A cell of the chip and the byte read there.
struct ChipCell {
  uint32_t Address = 0;
  uint8_t Value = 0;
};

// The check after an erase: powers the chip up, reads it from address 0 in
// one progress run until the first cell that is not 0xFF and powers it down.
// That cell; none when the chip is blank, when the link failed (the time-out
// has been shown) or when "Abbrechen" stopped the reading.
std::optional<ChipCell> FirstNonBlankCell(Session& session);

}  // namespace zevode
