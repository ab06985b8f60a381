#pragma once

#include <cstdint>
#include <string_view>

namespace zevode {

// How the box programs and erases a chip. Decided once when the chip's
// library line is read; the operations and the simulated box switch on it.
enum class ChipMethod {
  kEeprom,          // any byte writable, DATA polling, six-command chip erase
  kSectorFlash,     // whole sectors only (29C class), DATA polling, six-command chip erase
  kVppEraseEeprom,  // any byte writable, DATA polling, erased with the programming voltage
  kHighVoltage,     // programmed by a fixed time at high voltage, erased with it
};

// Chips whose programming voltage is above this (in 100 mV steps) are
// programmed by a fixed time per byte instead of DATA polling.
inline constexpr uint8_t kPollingVppLimit = 120;

// The method of a chip by its library name and programming voltage: a
// programming voltage above the polling limit makes a high-voltage chip,
// any other one an EEPROM erased with it; without one, a 29C/29EE type is
// sector flash.
ChipMethod ChipMethodOf(std::string_view chipName, uint8_t vppCode);

// The end of a page write is found by DATA polling (else by a fixed time).
bool EndsWriteByPolling(ChipMethod method);
// The chip erase raises the programming voltage (else the six commands).
bool ErasesWithProgrammingVoltage(ChipMethod method);
// Every write cycle rewrites a whole sector: bytes not loaded are lost.
bool WritesWholeSectors(ChipMethod method);
// This programmer can program the chip: it never switches the programming
// voltage on for programming, which a high-voltage EPROM needs.
bool ProgrammableByThisBox(ChipMethod method);

}  // namespace zevode
