#pragma once

#include <cstdint>
#include <optional>

namespace zevode {

struct Session;

// What the chip operations do to the chip in the socket, in the chip's own
// terms: power, reading, page loads and their end, command writes and waits.
// The operations use only these (and the waits of link/Timing.h); which
// register carries which line, and the shadows of the registers, stay in the
// link. They work on the session's DeviceRecord and files.ChipAddress.
//
// None of them tests its exchanges: a time-out is reported by the exchange
// and the sequence runs to its end, so that the closing power-down is always
// attempted. Callers look at link.LinkFailed between units of work.

// All lines and voltages to 0: before an operation's first message box.
void EnterIdle(Session& session);
// Supply on, lines inactive, address 0: for reading and programming.
void PowerUp(Session& session);
// As PowerUp, then the programming voltage on: for the high-voltage erase.
void PowerUpWithVpp(Session& session);
// The programming-voltage switch open again; the supply stays.
void ProgrammingVoltageOff(Session& session);
// Voltages off, switches open, lines and registers 0.
void PowerDown(Session& session);

// The next address goes out whole (all of its registers), whatever was sent
// before: at the start of a pass over the chip and after a repeated page.
void RestartAddressing(Session& session);

// The read sequence, after PowerUp: start (chip and output enable active),
// one byte per address, end (output and chip enable inactive).
void StartReading(Session& session);
// The data register at all ones, so that only the chip drives the data lines.
void ReleaseDataLines(Session& session);
// Sets ChipAddress and reads the byte there.
uint8_t ReadByteAt(Session& session, uint32_t address);
void EndReading(Session& session);

// A page load: chip enable active, one byte per address (ChipAddress is set
// to it), then the load ends and the chip starts its internal write.
void StartPageLoad(Session& session);
void LoadByteAt(Session& session, uint32_t address, uint8_t byte);
void EndPageLoad(Session& session);

// DATA polling after a page load: the address lines still present the
// page's last byte, which reads back as written once the chip has finished
// the page. At least one poll; at most `limit` failed ones, one timer tick
// and a pause of the port (the processor given away) apart; a cancel
// request ends it at once. An answer after a time-out is
// stale and never counts as completion. Ends with the load ended.
bool PollUntilWritten(Session& session, uint8_t lastByte, uint64_t limit);

// A timed sequence: a page load from its protection prefix's first command
// to its last byte, or a command sequence. The chip takes the bytes as one
// sequence only while each follows the one before within its load window;
// a longer gap (the process was preempted) makes it start on the part it
// has. Begin starts the timing; End stops it and tells whether a gap was
// found, so that the sequence is taken as failed and written again.
void BeginTimedSequence(Session& session);
bool EndTimedSequence(Session& session);

// The write-enable line held active under chip enable for `ticks` timer
// ticks: the high-voltage erase pulse.
void HoldWriteEnable(Session& session, uint32_t ticks);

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
