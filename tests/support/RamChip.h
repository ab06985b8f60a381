#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/SocketChip.h"

namespace zevode {

// A test-only chip of a few bytes: addressed by the low-address register
// alone (so only for sizes up to 256), readable while a supply switch is
// closed at 4.5 V or more with chip enable and output enable active.
class RamChip : public SocketChip {
 public:
  explicit RamChip(std::vector<uint8_t> contents) : cells(std::move(contents)) {}

  std::vector<uint8_t> cells;

  void Drive(const SocketLines&) override {}

  std::optional<uint8_t> DataOutput(const SocketLines& lines) override {
    const bool switched = (lines.TopRegister & 0xC0) != 0 || (lines.PowerRegister & 0x80) != 0;
    const bool supplied = switched && lines.VccMillivolts >= 4500;
    const bool selected = (lines.LineRegister & 0xC0) == 0;  // /CE and /OE low
    if (!supplied || !selected || lines.LowRegister >= cells.size()) return std::nullopt;
    return cells[lines.LowRegister];
  }
};

}  // namespace zevode
