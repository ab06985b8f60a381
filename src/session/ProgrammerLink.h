#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/PortIo.h"

namespace zevode {

// The process-wide link state: the port behind the link, the control-register
// shadow, the last status and the programmer register shadows.
struct ProgrammerLink {
  std::unique_ptr<PortIo> Port;  // none until port access was obtained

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

  // A timed sequence (a page load with its prefix, a command sequence) must
  // reach the chip without a gap: while one runs, each exchange notes the
  // port's time, and a gap above the limit marks the sequence interrupted.
  bool SequenceTimed = false;
  bool SequenceInterrupted = false;
  std::optional<uint64_t> LastExchangeMicroseconds;  // of the sequence's latest exchange
  uint64_t InterruptedSequences = 0;                 // over the life of the link, for the record
};

}  // namespace zevode
