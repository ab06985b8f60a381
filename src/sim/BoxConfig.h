#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zevode {

// Faults that the simulated box can be given. The chip faults are carried
// for the chip models.
enum class BoxFault {
  kNone,
  kUnplugged,         // nothing answers; the ports read 0xFF
  kUnplugAfter,       // works for Count exchanges, then as unplugged
  kStuckBusy,         // the busy line never lets go
  kNoLoopback,        // another device: it handshakes, but its data lines read 0xFF
  kSlowAck,           // each handshake edge answers only after Count status reads
  kNeverCompletes,    // chip: a write never completes
  kSlowChip,          // chip: writes take longer than the datasheet says
  kStuckBit,          // chip: Mask bits at Address read stuck
  kFactoryProtected,  // chip: software data protection on from the factory
  kPreempt,           // the PC stalls Count us before the Position-th data byte of every write sequence
};

// preempt=N stalls before the second data byte of each write sequence.
inline constexpr uint32_t kDefaultPreemptPosition = 2;

// A write sequence is what the PC writes to the chip between two reads or
// waits: the data bytes of command writes and page loads (written while the
// output is disabled), from the first one after the chip was last read
// (output enable active) or the box last waited (timer bit set).
struct FaultSetting {
  BoxFault Kind = BoxFault::kNone;
  uint32_t Count = 0;    // unplug-after=N, slow-ack=N, preempt=N (microseconds)
  uint32_t Address = 0;  // stuck-bit=ADDR:MASK
  uint8_t Mask = 0;
  uint32_t Position = kDefaultPreemptPosition;  // preempt=N@K: the K-th data byte (from 1) comes late
};

enum class BoxSpeed {
  kFast,  // as fast as the host runs
  kReal,  // paced to the simulated clock, about 5 us per exchange
};

struct BoxConfig {
  uint16_t Base = 0x378;              // data port; status and control follow it
  std::string Chip = "auto";          // "auto" or a chip model by name
  std::string Image = "sim-chip.bin"; // contents of the chip in the socket
  std::string Log;                    // the chip's log of supply switches and misuse; empty: none
  FaultSetting Fault;
  BoxSpeed Speed = BoxSpeed::kFast;
  uint32_t AckDelay = 0;              // status reads before each handshake edge is answered
  uint32_t AccessMicroseconds = 1;    // simulated cost of one port access
  uint32_t TickMicroseconds = 85;     // one exchange with the timer bit set
  bool KeepTrace = true;              // record every register write
};

inline constexpr uint32_t kDefaultSlowAck = 1000;

// The [Simulator] values as text; none when the text cannot be understood.
std::optional<uint16_t> ParseBoxPort(const std::string& text);     // hexadecimal, 3 ports must fit
std::optional<std::string> ParseBoxChip(const std::string& text);  // "auto" or a model name
std::optional<FaultSetting> ParseBoxFault(const std::string& text);
std::optional<BoxSpeed> ParseBoxSpeed(const std::string& text);
// The fault as it is written in the settings file.
std::string FaultText(const FaultSetting& fault);

}  // namespace zevode
