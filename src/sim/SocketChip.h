#pragma once

#include <cstdint>
#include <optional>

namespace zevode {

// What the box puts on the socket after every register write: the raw
// register bits (a chip decodes its own address and control lines from them,
// as its package and size wire it) and the two voltages with their switches.
struct SocketLines {
  uint8_t TopRegister = 0;      // code 0: address 16..19, supply switches (24/28 pins), WE (32 pins)
  uint8_t HighRegister = 0;     // code 2: address 8..15, WE (24/28 pins)
  uint8_t LineRegister = 0;     // code 4: shift lines, timer bit, /CE bit 6, /OE bit 7
  uint8_t LowRegister = 0;      // code 6: address 0..7
  uint8_t PowerRegister = 0;    // code 8: Vpp switch bit 4, supply switch (32 pins) bit 7
  uint8_t DataRegister = 0;     // code 10: the byte offered to the chip's data lines
  uint32_t VccMillivolts = 0;   // loaded supply level (50 mV steps)
  uint32_t VppMillivolts = 0;   // loaded programming level (100 mV steps)
  uint64_t ClockMicroseconds = 0;  // the box's simulated time
};

// A chip in the socket. The box calls Drive after every register write, and
// asks DataOutput whenever it needs the state of the data lines.
class SocketChip {
 public:
  virtual ~SocketChip() = default;
  virtual void Drive(const SocketLines& lines) = 0;
  // The byte the chip drives onto the data lines; none while its outputs are
  // off or it is not supplied, so that the data register shows through.
  virtual std::optional<uint8_t> DataOutput(const SocketLines& lines) = 0;
};

}  // namespace zevode
