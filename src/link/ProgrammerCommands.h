#pragma once

#include <cstdint>
#include <optional>

#include "link/ChipActions.h"

namespace zevode {

struct ProgrammerLink;
struct Session;

// The programmer's register-level commands beneath the chip actions: the
// chip address with its package and size wiring, the chip control lines,
// the two voltage levels and the write cycle of one byte. They
// work on the session's DeviceRecord (Package, MemorySize, VccCode, VppCode)
// and present files.ChipAddress.
//
// None of them tests its exchanges: a time-out is reported by the exchange
// and the sequence runs to its end, so that the closing power-down is always
// attempted. Callers look at link.LinkFailed between units of work.

// Bits of the line register (code 4).
inline constexpr uint8_t kShiftClockBit = 0x01;
inline constexpr uint8_t kShiftDataBit = 0x02;
inline constexpr uint8_t kLoadStrobeBit = 0x04;
inline constexpr uint8_t kChipEnableBit = 0x40;   // active low
inline constexpr uint8_t kOutputEnableBit = 0x80; // active low
// Bits of the power register (code 8).
inline constexpr uint8_t kVppSwitchBit = 0x10;
inline constexpr uint8_t kSupply32Bit = 0x80;

// The settling time between power steps.
inline constexpr uint32_t kSettleMilliseconds = 200;

enum class Line { kActive, kInactive };

// Presents ChipAddress: the low byte every time, the high byte and the top
// nibble only when their raw bits differ from the cache.
void SetChipAddress(Session& session);

// The raw address bits as they reach registers 2 and 0 for a chip of the
// session's package and size.
uint8_t MapHighAddress(int package, uint32_t memorySize, uint8_t high);
uint8_t MapTopAddress(uint32_t memorySize, uint8_t top);

// Makes the next SetChipAddress send registers 2 and 0 again.
void InvalidateAddressCache(Session& session);

void ChipEnable(Session& session, Line state);
void OutputEnable(Session& session, Line state);
// The package's write-enable line active (low) or inactive (high); nothing
// for a package the socket does not know, nor for a 28-pin chip above 32 KB,
// which has no write-enable pin (that line is its address line 14).
void WriteEnableLow(Session& session);
void WriteEnableHigh(Session& session);

// Shifts VccLevel then VppLevel, bit 7 first, and loads both together.
void SendVoltages(Session& session);

// One byte written inside a page at ChipAddress, chip enable already active.
void WriteByteInPage(Session& session, uint8_t byte);

}  // namespace zevode
