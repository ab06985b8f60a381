#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zevode {

// How a chip type takes its data; each is one branch of the chip's behaviour.
enum class ChipFamily {
  kEeprom,       // 28C: byte or page write with a load window, DATA polling, optional SDP
  kPageFlash,    // 29C: every write rewrites a whole sector
  kHighVoltage,  // 27C/27E: programmed by pulses, erased by the programming voltage
};

// Which package pins carry which lines (the chip's own pin-out).
enum class PinOut {
  kEeprom24,  // 2716-style 24 pins: A0..A10, /WE on pin 21
  kEeprom28,  // 28C256-style 28 pins: A14 on pin 1, /WE on pin 27
  kEprom28,   // 27C512-style 28 pins: A15 on pin 1, A14 on pin 27, OE/Vpp on pin 22, no /WE
  kEprom28Ce, // 27C256-style 28 pins: Vpp on pin 1, A14 on pin 27, no /WE (programmed on /CE)
  kEprom28Pgm,// 2764/27128-style 28 pins: Vpp on pin 1, /PGM on pin 27, A13 on pin 26
  kJedec32,   // 32 pins: A18 (or Vpp) on pin 1, /WE (or /PGM) on pin 31
};

// The line whose low pulse programs (and, with the erase voltage, erases) a
// high-voltage chip.
enum class PulseInput { kWriteEnable, kChipEnable };

// What a sector write leaves in the bytes that were not loaded.
enum class UnloadedBytes {
  kKept,       // only loaded bytes are written (28C pages)
  kErased,     // 0xFF (Winbond sectors)
  kUndefined,  // indeterminate (Atmel sectors); drawn from the chip's seeded source
};

// How a chip enters its software product-identification mode; it leaves it
// with AA, 55, F0 at its command addresses.
enum class IdSequence {
  kNone,       // no software identity (byte-write 28C parts: only with 12 V on A9)
  kThreeByte,  // AA, 55, 90
  kSixByte,    // AA, 55, 80, AA, 55, 60
  kEither,     // both
};

// One chip type with its datasheet values. Times in microseconds, voltages
// in millivolts.
struct ChipDatasheet {
  std::string Name;
  ChipFamily Family = ChipFamily::kEeprom;
  int Package = 28;
  PinOut Pins = PinOut::kEeprom28;
  uint32_t Size = 0;      // bytes
  uint32_t PageSize = 1;  // 1: byte write, the write cycle starts with the byte
  uint32_t WriteTime = 0;   // write cycle (page, sector or byte), or programming pulse
  uint32_t LoadWindow = 0;  // a page load ends when no byte follows within this time
  UnloadedBytes Unloaded = UnloadedBytes::kKept;
  bool ToggleBit = false;   // DQ6 toggles on each read during a write cycle

  // Software data protection: 0 = none; otherwise the JEDEC command
  // addresses, masked to the chip's address lines.
  uint32_t UnlockA = 0;
  uint32_t UnlockB = 0;
  bool CanUnprotect = true;      // the six-command disable is understood
  bool FactoryProtected = false; // protection on as shipped
  uint32_t CommandEraseTime = 0; // six-command chip erase; 0 = the chip has none

  // Software product identification: in its mode, address 0 reads the maker
  // code and address 1 the device code (A0 decides).
  IdSequence IdEntry = IdSequence::kNone;
  uint8_t IdMaker = 0;
  uint8_t IdDevice = 0;

  // High-voltage erase (and programming of high-voltage chips).
  uint32_t EraseTime = 0;  // 0 = none
  uint32_t EraseVppMin = 0;
  uint32_t EraseVppMax = 0;
  PulseInput Pulse = PulseInput::kWriteEnable;
  // A high-voltage chip's programming pulses take only with Vpp in this range.
  uint32_t ProgramVppMin = 0;
  uint32_t ProgramVppMax = 0;

  uint32_t VccMin = 4500;  // operating supply range (5 V +-10 %)
  uint32_t VccMax = 5500;
  uint32_t VccLimit = 6250;   // absolute maximum of the supply
  uint32_t VppLimit = 13500;  // absolute maximum at the programming-voltage input

  friend bool operator==(const ChipDatasheet&, const ChipDatasheet&) = default;
};

// The datasheet models by name.
std::span<const ChipDatasheet> ChipDatasheets();
// The model named name, case-insensitive; a speed or package suffix after a
// '-' is allowed ("W29C020-90"). None when unknown.
const ChipDatasheet* FindChipDatasheet(const std::string& name);
// Number of address lines a chip of size bytes has.
int AddressLines(uint32_t size);

}  // namespace zevode
