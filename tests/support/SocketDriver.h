#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "sim/ProgrammerBox.h"

namespace zevode {

// The PC's side of the cable, as small as the chip tests need: register
// writes through the handshake, nibble reads, voltage shifting, and the
// package and size line mapping taken from the programmer's tables. Written
// for these tests from the register map, not from the link.
class SocketDriver {
 public:
  SocketDriver(ProgrammerBox& box, int package, uint32_t size) : box_(box), package_(package), size_(size) {}

  int Package() const { return package_; }
  uint8_t Shadow(uint8_t code) const { return shadow_[code]; }

  // One register write: code with the strobe low, wait for busy, strobe
  // high, wait for its release. Returns the status that ended it.
  uint8_t Put(uint8_t code, uint8_t value) {
    shadow_[code] = value;
    box_.Out(kBase, value);
    box_.Out(kBase + 2, code);
    for (int reads = 0; (box_.In(kBase + 1) & 0x80) == 0; ++reads) {
      if (reads == 100) ADD_FAILURE() << "no acknowledge for code " << int(code);
      if (reads == 100) return 0;
    }
    box_.Out(kBase + 2, static_cast<uint8_t>(code | 1));
    for (int reads = 0; reads < 100; ++reads) {
      const uint8_t status = box_.In(kBase + 1);
      if ((status & 0x80) == 0) return status;
    }
    ADD_FAILURE() << "busy never released for code " << int(code);
    return 0;
  }
  void Bits(uint8_t code, uint8_t mask, bool on) {
    Put(code, static_cast<uint8_t>(on ? (shadow_[code] | mask) : (shadow_[code] & ~mask)));
  }

  // The data lines: low nibble answered to code 4, high nibble to code 8,
  // on status bits 6, 3, 4, 5.
  uint8_t ReadData() {
    const uint8_t low = Nibble(Put(4, shadow_[4]));
    const uint8_t high = Nibble(Put(8, shadow_[8]));
    return static_cast<uint8_t>(low | (high << 4));
  }

  // Both levels through the shift register, supply first, then the load strobe.
  void Levels(uint8_t vcc, uint8_t vpp) {
    for (const uint8_t level : {vcc, vpp}) {
      for (int bit = 7; bit >= 0; --bit) {
        Bits(4, 0x02, ((level >> bit) & 1) != 0);
        Bits(4, 0x01, true);
        Bits(4, 0x01, false);
      }
    }
    Bits(4, 0x04, true);
    Bits(4, 0x04, false);
    Bits(4, 0x02, false);
  }

  // At least the given simulated time, in exchanges with the timer bit.
  void Wait(uint64_t microseconds) {
    const uint64_t until = box_.ClockMicroseconds() + microseconds;
    while (box_.ClockMicroseconds() < until) Put(4, static_cast<uint8_t>(shadow_[4] | 0x20));
    Put(4, static_cast<uint8_t>(shadow_[4] & ~0x20));
  }

  // At least the given simulated time, in plain exchanges (finer than Wait).
  void Pause(uint64_t microseconds) {
    const uint64_t until = box_.ClockMicroseconds() + microseconds;
    while (box_.ClockMicroseconds() < until) Put(4, shadow_[4]);
  }

  void ChipEnable(bool active) { Bits(4, 0x40, !active); }
  void OutputEnable(bool active) { Bits(4, 0x80, !active); }
  // A 28-pin chip above 32 KB has no write-enable pin: the line is its A14.
  bool HasWriteEnable() const { return package_ != 28 || size_ <= 32768; }
  void WriteEnable(bool low) {
    if (package_ == 24) Bits(2, 0x08, !low);
    if (package_ == 28 && HasWriteEnable()) Bits(2, 0x40, !low);
    if (package_ == 32) Bits(0, 0x40, !low);
  }
  void Supply(bool on) {
    if (package_ == 24) Bits(0, 0x40, on);
    if (package_ == 28) Bits(0, 0x80, on);
    if (package_ == 32) Bits(8, 0x80, on);
  }
  void VppSwitch(bool on) { Bits(8, 0x10, on); }

  // Presents address on the lines as the programmer's tables map it.
  void Address(uint32_t address) {
    Put(6, static_cast<uint8_t>(address));
    uint8_t high = static_cast<uint8_t>(address >> 8);
    if (package_ == 24) {
      if (size_ < 2048) high |= 0x04;
      if (size_ < 1024) high |= 0x02;
      high = static_cast<uint8_t>((high & ~0x08) | (shadow_[2] & 0x08));
    } else if (package_ == 28) {
      if (size_ < 32768) high |= 0x80;
      if (size_ < 16384) high |= 0x20;
      if (size_ < 8192) high |= 0x10;
      if (size_ < 4096) high |= 0x08;
      if (size_ == 32768) high = static_cast<uint8_t>((high & 0x7F) | ((high & 0x40) << 1));
      if (HasWriteEnable()) high = static_cast<uint8_t>((high & ~0x40) | (shadow_[2] & 0x40));
    }
    Put(2, high);
    uint8_t top = static_cast<uint8_t>((address >> 16) & 0x0F);
    if (size_ == 524288) top = static_cast<uint8_t>((top & 0x07) | ((top & 0x04) << 1));
    if (size_ < 524288) top |= 0x08;
    if (size_ < 262144) top |= 0x02;
    if (size_ < 131072) top |= 0x01;
    top |= 0x04;
    Put(0, static_cast<uint8_t>((shadow_[0] & 0xF0) | top));
  }

  // Supply at level, write enable and the lines inactive, address 0.
  void PowerUp(uint8_t vccLevel = 100) {
    Put(8, 0);
    vccLevel_ = vccLevel;
    Levels(vccLevel, 0);
    Supply(true);
    if (package_ == 24) shadow_[2] |= 0x08;
    if (package_ == 28 && HasWriteEnable()) shadow_[2] |= 0x40;
    if (package_ == 32) shadow_[0] |= 0x40;
    Address(0);
    ChipEnable(false);
    OutputEnable(false);
  }
  void PowerUpWithVpp(uint8_t vppLevel) {
    PowerUp();
    Levels(vccLevel_, vppLevel);
    VppSwitch(true);
  }
  // Programming voltage first, supply last; every register 0.
  void PowerDown() {
    Levels(vccLevel_, 0);
    Put(8, 0);
    Put(0, 0);
    Put(6, 0);
    Put(2, 0);
    Put(10, 0);
    vccLevel_ = 0;
    Levels(0, 0);
    Put(4, 0);
  }

  // One write cycle with its own chip-enable pulse.
  void CommandWrite(uint32_t address, uint8_t data) {
    Address(address);
    Put(10, data);
    ChipEnable(true);
    WriteEnable(true);
    WriteEnable(false);
    ChipEnable(false);
  }
  // A byte inside a page load, chip enable already active.
  void PageByte(uint32_t address, uint8_t data) {
    Address(address);
    Put(10, data);
    WriteEnable(true);
    WriteEnable(false);
  }
  uint8_t ReadAt(uint32_t address) {
    Address(address);
    ChipEnable(true);
    OutputEnable(true);
    const uint8_t value = ReadData();
    OutputEnable(false);
    ChipEnable(false);
    return value;
  }

 private:
  static constexpr uint16_t kBase = 0x378;
  static uint8_t Nibble(uint8_t status) {
    return static_cast<uint8_t>(((status >> 6) & 1) | (((status >> 3) & 1) << 1) | (((status >> 4) & 1) << 2) |
                                (((status >> 5) & 1) << 3));
  }

  ProgrammerBox& box_;
  int package_;
  uint32_t size_;
  uint8_t vccLevel_ = 0;
  std::array<uint8_t, 16> shadow_{};
};

}  // namespace zevode
