#include "sim/ProgrammerBox.h"

#include <thread>

namespace zevode {

namespace {

constexpr uint8_t kStrobe = 0x01;
constexpr uint8_t kCodeMask = 0x0E;
constexpr uint8_t kBusy = 0x80;
// Status bits 0 to 2 are not wired; on most ports they read 1.
constexpr uint8_t kUnwiredStatusBits = 0x07;
constexpr uint8_t kEmptyBus = 0xFF;

constexpr uint8_t kLineCode = 4;
constexpr uint8_t kPowerCode = 8;
constexpr uint8_t kDataCode = 10;
constexpr uint8_t kShiftClock = 0x01;
constexpr uint8_t kShiftData = 0x02;
constexpr uint8_t kLoadStrobe = 0x04;
constexpr uint8_t kTimer = 0x20;

// A PC this far behind the simulated clock has left the box idle.
constexpr std::chrono::microseconds kPacingSlack{2000};
constexpr uint8_t kOutputEnable = 0x80;  // line register, active low

// The field of the socket lines that each register code drives; none for
// the codes that reach no socket pin.
using LineField = uint8_t SocketLines::*;
constexpr std::array<LineField, 16> kLineFields = {
    &SocketLines::TopRegister, nullptr, &SocketLines::HighRegister,  nullptr, &SocketLines::LineRegister, nullptr,
    &SocketLines::LowRegister, nullptr, &SocketLines::PowerRegister, nullptr, &SocketLines::DataRegister, nullptr,
    nullptr,                   nullptr, nullptr,                     nullptr};

// The answer nibble's bits 0..3 go to status bits 6, 3, 4, 5.
uint8_t NibbleOnStatus(uint8_t nibble) {
  return static_cast<uint8_t>(((nibble & 0x01) << 6) | ((nibble & 0x0E) << 2));
}

}  // namespace

ProgrammerBox::ProgrammerBox(BoxConfig config) : config_(std::move(config)) {
  unplugged_ = config_.Fault.Kind == BoxFault::kUnplugged;
  if (config_.Fault.Kind == BoxFault::kSlowAck) config_.AckDelay = config_.Fault.Count;
}

void ProgrammerBox::InsertChip(std::unique_ptr<SocketChip> chip) {
  chip_ = std::move(chip);
  if (chip_) chip_->Drive(Lines());
}

std::unique_ptr<SocketChip> ProgrammerBox::RemoveChip() { return std::move(chip_); }

SocketLines ProgrammerBox::Lines() const {
  SocketLines lines = lines_;
  lines.ClockMicroseconds = clock_;
  return lines;
}

uint8_t ProgrammerBox::DataLines() const { return DataLinesOf(Lines()); }

uint8_t ProgrammerBox::DataLinesOf(const SocketLines& lines) const {
  if (config_.Fault.Kind == BoxFault::kNoLoopback) return kEmptyBus;
  if (chip_) {
    if (const std::optional<uint8_t> driven = chip_->DataOutput(lines)) return *driven;
  }
  return registers_[10];
}

bool ProgrammerBox::Busy() const { return busy_ || config_.Fault.Kind == BoxFault::kStuckBusy; }

void ProgrammerBox::Pass(uint64_t microseconds) {
  clock_ += microseconds;
  if (config_.Speed == BoxSpeed::kReal) KeepPace(false);
}

void ProgrammerBox::Pause(uint32_t microseconds) {
  if (config_.Speed != BoxSpeed::kReal) return;
  clock_ += microseconds;
  KeepPace(true);
}

void ProgrammerBox::KeepPace(bool sleep) {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    start_ = now - std::chrono::microseconds(clock_);
    return;
  }
  const auto due = start_ + std::chrono::microseconds(clock_);
  if (now - due > kPacingSlack) {
    // The PC left the box idle: that time is not owed, or the next command
    // would run unpaced until the clock caught up with it.
    start_ = now - std::chrono::microseconds(clock_);
    return;
  }
  if (sleep) {
    std::this_thread::sleep_until(due);
    return;
  }
  while (std::chrono::steady_clock::now() < due) {
  }
}

void ProgrammerBox::CheckUnplugAfter() {
  if (config_.Fault.Kind == BoxFault::kUnplugAfter && phase_ == Phase::kIdle && exchanges_ >= config_.Fault.Count) {
    unplugged_ = true;
  }
}

uint8_t ProgrammerBox::In(uint16_t port) {
  Pass(config_.AccessMicroseconds);
  CheckUnplugAfter();
  if (port == config_.Base + 1) {
    ++counters_.StatusReads;
    if (unplugged_) return kEmptyBus;
    StatusRead();
    return StatusByte();
  }
  ++counters_.OtherAccesses;
  if (unplugged_) return kEmptyBus;
  if (port == config_.Base) return dataPort_;
  if (port == config_.Base + 2) return controlPort_;
  return kEmptyBus;
}

void ProgrammerBox::Out(uint16_t port, uint8_t value) {
  Pass(config_.AccessMicroseconds);
  CheckUnplugAfter();
  if (port == config_.Base) {
    ++counters_.DataWrites;
    if (!unplugged_) dataPort_ = value;
  } else if (port == config_.Base + 2) {
    ++counters_.ControlWrites;
    if (!unplugged_) ControlWritten(value);
  } else {
    ++counters_.OtherAccesses;
  }
}

void ProgrammerBox::ControlWritten(uint8_t value) {
  const uint8_t before = controlPort_;
  controlPort_ = value & 0x0F;  // only the four control lines reach the cable
  if ((value & kStrobe) == 0) {
    // A new request; one that was never strobed is dropped.
    pendingCode_ = value & kCodeMask;
    phase_ = Phase::kRequested;
    readsLeft_ = config_.AckDelay;
    busy_ = false;
    return;
  }
  if ((before & kStrobe) != 0) return;  // no edge
  if (phase_ == Phase::kAcknowledged) {
    WriteRegister(pendingCode_, dataPort_);
    phase_ = Phase::kReleasing;
    readsLeft_ = config_.AckDelay;
  } else {
    // Strobed before the box had acknowledged: nothing is taken.
    phase_ = Phase::kIdle;
    busy_ = false;
  }
}

void ProgrammerBox::StatusRead() {
  if (phase_ != Phase::kRequested && phase_ != Phase::kReleasing) return;
  if (readsLeft_ > 0) {
    --readsLeft_;
    return;
  }
  if (phase_ == Phase::kRequested) {
    busy_ = true;
    phase_ = Phase::kAcknowledged;
  } else {
    busy_ = false;
    phase_ = Phase::kIdle;
  }
}

void ProgrammerBox::WriteRegister(uint8_t code, uint8_t data) {
  const bool outputDisabled = (registers_[kLineCode] & kOutputEnable) != 0;
  if (code == kDataCode && config_.Fault.Kind == BoxFault::kPreempt && outputDisabled &&
      ++sequenceBytes_ == config_.Fault.Position) {
    // This byte of the write sequence comes late, as if the PC had been
    // preempted before it: a page load or a command sequence is split.
    Pass(config_.Fault.Count);
  }
  const uint8_t before = registers_[code];
  registers_[code] = data;
  if (const LineField field = kLineFields[code]) lines_.*field = data;
  ++exchanges_;
  if (config_.KeepTrace) trace_.push_back({code, data});
  if (code == kLineCode) LineRegisterChanged(before, data);
  // Kept up to date register by register rather than built for every write.
  lines_.ClockMicroseconds = clock_;
  if (chip_) chip_->Drive(lines_);
  if (code == kLineCode) nibble_ = DataLinesOf(lines_) & 0x0F;
  if (code == kPowerCode) nibble_ = static_cast<uint8_t>(DataLinesOf(lines_) >> 4);
}

void ProgrammerBox::LineRegisterChanged(uint8_t before, uint8_t after) {
  if ((after & kOutputEnable) == 0 || (after & kTimer) != 0) sequenceBytes_ = 0;
  const bool clockRises = (before & kShiftClock) == 0 && (after & kShiftClock) != 0;
  if (clockRises) shift_ = static_cast<uint16_t>((shift_ << 1) | ((after & kShiftData) != 0 ? 1 : 0));
  const bool loadRises = (before & kLoadStrobe) == 0 && (after & kLoadStrobe) != 0;
  if (loadRises) {
    // The supply level was shifted in first and sits in the upper byte.
    vccLevel_ = static_cast<uint8_t>(shift_ >> 8);
    vppLevel_ = static_cast<uint8_t>(shift_ & 0xFF);
    lines_.VccMillivolts = VccMillivolts();
    lines_.VppMillivolts = VppMillivolts();
  }
  if ((after & kTimer) != 0) Pass(config_.TickMicroseconds);
}

uint8_t ProgrammerBox::StatusByte() const {
  return static_cast<uint8_t>((Busy() ? kBusy : 0) | NibbleOnStatus(nibble_) | kUnwiredStatusBits);
}

}  // namespace zevode
