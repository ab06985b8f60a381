#pragma once

#include <cstdint>

namespace zevode {

// How a chip is put into its software product-identification mode. It leaves
// it with AA, 55, F0 at its command addresses either way.
enum class IdEntry {
  kNone,       // no identity that this box can read (none, or only with 12 V on A9)
  kThreeByte,  // AA, 55, 90
  kSixByte,    // AA, 55, 80, AA, 55, 60
};

// The identity a chip answers in that mode: the maker's JEDEC code at
// address 0, the device code at address 1.
struct ChipIdentity {
  IdEntry Entry = IdEntry::kNone;
  uint8_t Maker = 0;
  uint8_t Device = 0;
  friend bool operator==(const ChipIdentity&, const ChipIdentity&) = default;
};

}  // namespace zevode
