#pragma once

#include <optional>

#include "session/ChipIdentity.h"

namespace zevode {

struct Session;

// The two codes that the chip in the socket answered.
struct IdentityReading {
  uint8_t Maker = 0;
  uint8_t Device = 0;
  friend bool operator==(const IdentityReading&, const IdentityReading&) = default;
};

// Reads the identity of the chip in the socket: power-up, the entry sequence
// at the chip's unlock addresses (those of ProtEn, or 0x5555/0x2AAA for a
// chip without protection codes), a pause, the reads of addresses 0 and 1,
// the exit sequence AA, 55, F0, a pause, power-down. Each sequence is sent
// whole, again when it was interrupted. A chip without a software identity
// takes the sequences as writes and answers its data. None when the link
// failed (the power-down is still attempted), and for kNone, where nothing
// is sent.
std::optional<IdentityReading> ReadChipIdentity(Session& session, IdEntry entry);

}  // namespace zevode
