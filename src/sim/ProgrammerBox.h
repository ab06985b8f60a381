#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/PortIo.h"
#include "sim/BoxConfig.h"
#include "sim/SocketChip.h"

namespace zevode {

// One register write as the box took it at the strobe.
struct BoxExchange {
  uint8_t Code = 0;
  uint8_t Data = 0;
  friend bool operator==(const BoxExchange&, const BoxExchange&) = default;
};

// Port accesses that reached the box, by kind.
struct BoxCounters {
  uint64_t DataWrites = 0;
  uint64_t ControlWrites = 0;
  uint64_t StatusReads = 0;
  uint64_t OtherAccesses = 0;  // reads of the data or control port, and any other address
  uint64_t Total() const { return DataWrites + ControlWrites + StatusReads + OtherAccesses; }
};

// The simulated programmer box on the far side of the printer cable.
//
// Handshake, as seen from the box: the PC writes a register code to the
// control port with the strobe bit clear; after AckDelay status reads the box
// raises BUSY (status bit 7 = 1). The PC sets the strobe bit: the data port's
// byte is written to the register, and after AckDelay further status reads
// BUSY drops with the answer nibble on status bits 6, 3, 4, 5 (code 4: low
// nibble of the data lines, code 8: high nibble; other codes leave it).
class ProgrammerBox : public PortIo {
 public:
  explicit ProgrammerBox(BoxConfig config = {});

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  // The chip in the socket; none leaves the data lines to the data register.
  void InsertChip(std::unique_ptr<SocketChip> chip);
  std::unique_ptr<SocketChip> RemoveChip();
  SocketChip* Chip() const { return chip_.get(); }

  // Observation.
  const BoxConfig& Config() const { return config_; }
  const std::vector<BoxExchange>& Trace() const { return trace_; }
  void ClearTrace() { trace_.clear(); }
  const BoxCounters& Counters() const { return counters_; }
  void ResetCounters() { counters_ = {}; }
  uint64_t Exchanges() const { return exchanges_; }
  uint8_t Register(uint8_t code) const { return registers_[code & 0x0E]; }
  SocketLines Lines() const;
  uint8_t DataLines() const;
  uint16_t ShiftRegister() const { return shift_; }
  uint8_t VccLevel() const { return vccLevel_; }  // loaded, 50 mV steps
  uint8_t VppLevel() const { return vppLevel_; }  // loaded, 100 mV steps
  uint32_t VccMillivolts() const { return vccLevel_ * 50u; }
  uint32_t VppMillivolts() const { return vppLevel_ * 100u; }
  bool SupplySwitch24() const { return (registers_[0] & 0x40) != 0; }
  bool SupplySwitch28() const { return (registers_[0] & 0x80) != 0; }
  bool SupplySwitch32() const { return (registers_[8] & 0x80) != 0; }
  bool VppSwitch() const { return (registers_[8] & 0x10) != 0; }
  bool TimerBit() const { return (registers_[4] & 0x20) != 0; }
  bool Busy() const;
  bool Unplugged() const { return unplugged_; }
  uint64_t ClockMicroseconds() const { return clock_; }

  // The simulated clock is the time the chip lives.
  uint64_t NowMicroseconds() override { return clock_; }
  // At Speed=real the PC sleeps while the simulated time passes; at full
  // speed nothing passes, so that a run takes the same steps either way.
  void Pause(uint32_t microseconds) override;

 private:
  enum class Phase { kIdle, kRequested, kAcknowledged, kReleasing };

  // Port accesses keep the processor busy until their time has passed, as
  // a real port's do; a pause gives it away.
  void Pass(uint64_t microseconds);
  void KeepPace(bool sleep);
  void CheckUnplugAfter();
  void ControlWritten(uint8_t value);
  void StatusRead();
  void WriteRegister(uint8_t code, uint8_t data);
  void LineRegisterChanged(uint8_t before, uint8_t after);
  uint8_t StatusByte() const;
  uint8_t DataLinesOf(const SocketLines& lines) const;

  BoxConfig config_;
  std::array<uint8_t, 16> registers_{};
  SocketLines lines_;  // what the registers and the loaded levels put on the socket
  uint8_t dataPort_ = 0;
  uint8_t controlPort_ = 0;
  Phase phase_ = Phase::kIdle;
  uint8_t pendingCode_ = 0;
  uint32_t readsLeft_ = 0;
  bool busy_ = false;
  uint8_t nibble_ = 0;
  uint16_t shift_ = 0;
  uint8_t vccLevel_ = 0;
  uint8_t vppLevel_ = 0;
  bool unplugged_ = false;
  uint64_t exchanges_ = 0;
  // For the preempt fault: data bytes of the write sequence under way. A
  // sequence ends where the chip is read (output enable active) or the box
  // waits (timer bit set).
  uint32_t sequenceBytes_ = 0;
  uint64_t clock_ = 0;
  std::chrono::steady_clock::time_point start_{};
  bool started_ = false;
  BoxCounters counters_;
  std::vector<BoxExchange> trace_;
  std::unique_ptr<SocketChip> chip_;
};

}  // namespace zevode
