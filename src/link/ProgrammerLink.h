#pragma once

#include <cstdint>
#include <memory>

#include "link/PortIo.h"

class ProgrammerBox;
struct Session;

// The process-wide link state: the port behind the link, the control-register
// shadow, the last status and the programmer register shadows.
struct ProgrammerLink {
  std::unique_ptr<PortIo> Port;  // none until port access was obtained
  // The simulated box when it is what Port holds (owned by Port), else none.
  ProgrammerBox* SimulatedBox = nullptr;

  uint8_t ControlShadow = 0;  // value last written to the control port
  uint8_t LastStatus = 0;     // status at the end of the last successful exchange
  uint8_t Reg0Shadow = 0;     // top address, supply switches (24/28 pins), write enable (32 pins)
  uint8_t Reg2Shadow = 0;     // high address, write enable (24/28 pins)
  uint8_t Reg4Shadow = 0;     // voltage shift lines, timer bit, chip and output enable
  uint8_t Reg8Shadow = 0;     // programming-voltage switch, supply switch (32 pins)

  // Addressing and voltage state of the programmer commands.
  uint8_t CachedAddressHigh = 0;
  uint8_t CachedAddressTop = 0;
  uint8_t VccLevel = 0;  // 50 mV steps
  uint8_t VppLevel = 0;  // 100 mV steps

  // Per-command link health. While a chip command runs (see LinkCommandScope),
  // the first time-out is shown and later ones are not: one dead cable is one
  // notice, not one per exchange. LinkFailed tells the command that answers
  // after a time-out are stale and must not be taken for chip data.
  bool CommandRunning = false;
  bool LinkFailed = false;  // an exchange timed out since the command started

  // The scheduling priority (nice value) found before the first raise,
  // which every restore goes back to.
  int NormalPriority = 0;
  bool NormalPriorityKnown = false;
  // What a raise changed beyond the nice value, for the restore: the
  // scheduling class it left, and whether it locked the memory.
  bool RealTimeRaised = false;
  int NormalPolicy = 0;
  int NormalRealTimePriority = 0;
  bool MemoryLocked = false;
};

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

// Status reads per handshake wait once a running command's link has failed.
inline constexpr uint32_t kDeadLinkTimeOut = 1000;

// One byte handshake: data on the data port, code on the control port,
// strobe. Returns 0 with the answer in LastStatus, or 10 after a time-out,
// which sets LinkFailed and shows the time-out notice (inside a running
// command only the first time). The port addresses and TimeOut are read from
// the settings each time. After the first time-out of a running command the
// rest of it waits at most kDeadLinkTimeOut reads per wait; outside a command
// (detection) every wait is TimeOut reads.
int ExchangeByte(Session& session, uint8_t code, uint8_t data);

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
