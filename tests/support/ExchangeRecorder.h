#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/PortIo.h"
#include "sim/ProgrammerBox.h"

namespace zevode {

// Stands between the link and a port and notes every exchange the link
// starts (code, data), whether or not anything answers: what the box's own
// trace cannot show once it is unplugged.
class ExchangeRecorder : public PortIo {
 public:
  ExchangeRecorder(std::unique_ptr<PortIo> inner, uint16_t base) : inner_(std::move(inner)), base_(base) {}

  std::vector<BoxExchange> attempted;

  uint8_t In(uint16_t port) override { return inner_->In(port); }
  void Out(uint16_t port, uint8_t value) override {
    if (port == base_) data_ = value;
    if (port == base_ + 2 && (value & 0x01) == 0) attempted.push_back({static_cast<uint8_t>(value & 0x0E), data_});
    inner_->Out(port, value);
  }
  uint64_t NowMicroseconds() override { return inner_->NowMicroseconds(); }
  void Pause(uint32_t microseconds) override { inner_->Pause(microseconds); }

 private:
  std::unique_ptr<PortIo> inner_;
  uint16_t base_;
  uint8_t data_ = 0;
};

}  // namespace zevode
