#pragma once

#include <cstdint>

namespace zevode {

// Electrical misuse that the chip would not survive on real hardware.
enum class ChipViolationKind {
  kVppAboveLimit,      // programming voltage above the chip's absolute maximum
  kVppWithoutSupply,   // programming voltage applied while the chip has no supply
  kSupplyAboveLimit,   // supply above the chip's absolute maximum
  kWrongSupplySwitch,  // a supply switch of another package closed with the supply up
  kWriteUnpowered,     // a write pulse while the chip is not supplied
};

struct ChipViolation {
  ChipViolationKind Kind;
  uint64_t ClockMicroseconds;  // when it began
  friend bool operator==(const ChipViolation&, const ChipViolation&) = default;
};

const char* ViolationText(ChipViolationKind kind);

// Whoever watches a simulated chip from outside the program: what happened
// at its pins that a user cannot see on a real box (when its supply went on
// and off, and misuse that would have destroyed it). The simulator writes
// no files; the back-end that builds the chip gives it one of these.
class ChipLog {
 public:
  virtual ~ChipLog() = default;
  virtual void SupplySwitched(bool on, uint64_t clockMicroseconds) = 0;
  virtual void Violated(const ChipViolation& violation) = 0;
};

}  // namespace zevode
