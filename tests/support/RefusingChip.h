#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/SocketChip.h"

namespace zevode {

// A test-only 28-pin chip that refuses page loads by a script. A load is the
// write pulses between two reads: the first fall of the write enable
// (register 2, bit 6) under chip enable after a read begins the next one.
// While the load's entry in `refused` is true, every read shows the
// complement of the data register, so that polling never finds the page's
// last byte; otherwise, and past the script, a read shows the data register
// as if the page had been written at once.
class RefusingChip : public SocketChip {
 public:
  explicit RefusingChip(std::vector<bool> refused) : refused_(std::move(refused)) {}

  // The loads seen so far.
  int Loads() const { return loads_; }

  void Drive(const SocketLines& lines) override {
    const bool writeHigh = (lines.HighRegister & 0x40) != 0;
    const bool enabled = (lines.LineRegister & 0x40) == 0;
    if (enabled && writeHigh_ && !writeHigh && !loading_) {
      loading_ = true;
      ++loads_;
    }
    writeHigh_ = writeHigh;
  }

  std::optional<uint8_t> DataOutput(const SocketLines& lines) override {
    if ((lines.LineRegister & 0xC0) != 0) return std::nullopt;  // /CE or /OE high
    loading_ = false;
    const auto load = static_cast<size_t>(loads_);
    const bool refusing = load > 0 && load <= refused_.size() && refused_[load - 1];
    return refusing ? static_cast<uint8_t>(~lines.DataRegister) : lines.DataRegister;
  }

 private:
  std::vector<bool> refused_;
  int loads_ = 0;
  bool loading_ = false;
  bool writeHigh_ = false;
};

}  // namespace zevode
