#pragma once

#include <array>
#include <cstdint>

#include "sim/ChipDatasheet.h"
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
// Everything a chip of this model reads from the socket, pin by pin: the
// definition that SocketDecoder puts into tables.
ChipPins ReadChipPins(const SocketLines& lines, const ChipDatasheet& model);

// ReadChipPins of one chip model, in tables built once: every socket pin is
// one register bit, so a register's byte gives its share of the address in
// one look-up, and each control line is one bit of one register. A chip
// decodes its pins on every register write; this keeps that to a few loads.
class SocketDecoder {
 public:
  explicit SocketDecoder(const ChipDatasheet& model);
  ChipPins Decode(const SocketLines& lines) const;

 private:
  // The register bit that drives a control line; with Mask 0 no bit does,
  // and the line stays as LowWithoutBit says (false: the package has none).
  struct LineBit {
    uint8_t SocketLines::*Register = &SocketLines::TopRegister;
    uint8_t Mask = 0;
    bool LowWithoutBit = false;
    bool Low(const SocketLines& lines) const { return Mask != 0 ? (lines.*Register & Mask) == 0 : LowWithoutBit; }
  };
  using AddressTable = std::array<uint32_t, 256>;

  int package_;
  bool vppOnOutputEnable_;
  AddressTable top_{};
  AddressTable high_{};
  AddressTable line_{};
  AddressTable low_{};
  LineBit chipEnable_;
  LineBit outputEnable_;
  LineBit writeEnable_;
};

}  // namespace zevode
