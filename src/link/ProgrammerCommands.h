#pragma once

#include <cstdint>
#include <optional>

namespace zevode {

struct ProgrammerLink;
struct Session;

// The programmer's register-level commands: the chip address with its
// package and size wiring, the chip control lines, the two voltage levels,
// the power sequences and the read, write and command-write cycles. They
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

// All lines and voltages to 0: before an operation's first message box.
void EnterIdle(Session& session);
// Supply on, lines inactive, address 0: for reading and programming.
void PowerUp(Session& session);
// As PowerUp, then the programming voltage on: for the high-voltage erase.
void PowerUpWithVpp(Session& session);
// Voltages off, switches open, lines and registers 0.
void PowerDown(Session& session);

// The read sequence, after PowerUp: start (chip and output enable active),
// one byte per address, end (output and chip enable inactive). The caller
// invalidates the address cache before the first address.
void StartReading(Session& session);
uint8_t ReadByteAt(Session& session, uint32_t address);
void EndReading(Session& session);

// One byte written inside a page at ChipAddress, chip enable already active.
void WriteByteInPage(Session& session, uint8_t byte);

// One complete write cycle with its own chip-enable pulse.
void CommandWrite(Session& session, uint32_t address, uint8_t byte);

// The two command addresses of a chip's command sequences: A carries 0xAA,
// 0xA0, 0x80 and 0x20, B carries 0x55. None when ProtEn is not 1 to 3.
struct UnlockPair {
  uint32_t A = 0;
  uint32_t B = 0;
  friend bool operator==(const UnlockPair&, const UnlockPair&) = default;
};
std::optional<UnlockPair> UnlockAddresses(int protEn);

}  // namespace zevode
