#pragma once

#include <cstdint>

#include "base/PortIo.h"
#include "base/StatusCode.h"
#include "session/ProgrammerLink.h"

namespace zevode {

struct Session;

// Register codes as written to the control port (register number times two).
inline constexpr uint8_t kCodeTopAddress = 0;
inline constexpr uint8_t kCodeHighAddress = 2;
inline constexpr uint8_t kCodeLines = 4;
inline constexpr uint8_t kCodeLowAddress = 6;
inline constexpr uint8_t kCodePower = 8;
inline constexpr uint8_t kCodeData = 10;
inline constexpr uint8_t kCodeSetupA = 12;
inline constexpr uint8_t kCodeSetupB = 14;

inline constexpr uint8_t kStrobeBit = 0x01;  // control port bit 0
inline constexpr uint8_t kBusyBit = 0x80;    // status port bit 7

inline constexpr const char* kTimeOutMessage =
    "\nTimeout-Fehler bei Datenübertragung !!\n\nMögliche Fehler:\n\nBrenner nicht eingeschaltet.\n"
    "Brenner an der falschen Schnittstelle oder\ngar nicht angeschlossen.\nFalsche Port-Adresse in den PREFS.\n"
    "Kabel defekt oder viel zu lang.\nEin Druckerumschalter falsch geschaltet ?\nBaustein im Sockel vergessen !!";

// The longest gap between two exchanges of a timed sequence. The shortest
// load window of the chips in the library is 100 us; a gap of half of it
// leaves room for a port slower than its handshake, and a real port's
// exchange takes a few microseconds.
inline constexpr uint64_t kSequenceGapLimitMicroseconds = 50;

// Status reads per handshake wait once a running command's link has failed.
inline constexpr uint32_t kDeadLinkTimeOut = 1000;

// One byte handshake: data on the data port, code on the control port,
// strobe. Returns kOk with the answer in LastStatus, or kTimeOut after a time-out,
// which sets LinkFailed and shows the time-out notice (inside a running
// command only the first time). The port addresses and TimeOut are read from
// the settings each time. After the first time-out of a running command the
// rest of it waits at most kDeadLinkTimeOut reads per wait; outside a command
// (detection) every wait is TimeOut reads.
StatusCode ExchangeByte(Session& session, uint8_t code, uint8_t data);

// Notes the time of an exchange of the running timed sequence; a gap above
// kSequenceGapLimitMicroseconds since the one before marks it interrupted.
void NoteSequenceTime(ProgrammerLink& link, uint64_t now);

// Waits for the busy bit to read `level` with at most `limit` status reads;
// only one of the first limit - 1 reads can succeed. On success `status`
// holds the read that ended the wait.
bool WaitForBusyLevel(PortIo& port, uint16_t statusPort, bool level, uint32_t limit, uint8_t& status);

// The four answer bits of a status byte: status bits 6, 3, 4, 5 give nibble bits 0..3.
uint8_t AnswerNibble(uint8_t status);

// The byte on the programmer's data lines: the low nibble from an exchange
// of Reg4Shadow with code 4, the high nibble from Reg8Shadow with code 8.
// Time-outs are reported by the exchanges and not passed on.
uint8_t ReadDataByte(Session& session);

}  // namespace zevode
