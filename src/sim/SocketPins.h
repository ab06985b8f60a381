#pragma once

#include <cstdint>

#include "sim/ChipModel.h"
#include "sim/SocketChip.h"

namespace zevode {

// The socket as a chip sees it: its pins' levels, derived from the register
// bits that drive each socket pin. A chip sits flush with the lower end of
// the 32-pin socket: a 28-pin chip 2 pins in, a 24-pin chip 4 pins in.
struct ChipPins {
  uint32_t Address = 0;          // the chip's own address lines
  bool ChipEnableLow = false;
  bool OutputEnableLow = false;  // false while the programming voltage lifts an OE/Vpp pin
  bool WriteEnableLow = false;   // false on a package without /WE
  bool OwnSwitch = false;        // the supply switch wired to this package's Vcc pin
  bool WrongSwitch = false;      // a supply switch of another package, with the supply level up
  uint32_t Vcc = 0;              // at the chip's Vcc pin
  uint32_t Vpp = 0;              // at the chip's programming-voltage input
};

// Socket pin (1..32) for pin chipPin of a package flush with the lower end.
int SocketPin(int package, int chipPin);
// Level of a socket signal pin as the registers drive it.
bool SocketPinHigh(const SocketLines& lines, int socketPin);
// Everything a chip of this model reads from the socket.
ChipPins ReadChipPins(const SocketLines& lines, const ChipModel& model);

}  // namespace zevode
