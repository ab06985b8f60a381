#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/PortIo.h"

namespace zevode {

// A port that records every access as one line ("out 378 AA", "in 379 80")
// and answers reads from a script; once the script is used up every read
// gives `idle`.
class ScriptedPort : public PortIo {
 public:
  std::vector<std::string> accesses;
  std::deque<uint8_t> reads;
  uint8_t idle = 0x00;

  uint8_t In(uint16_t port) override {
    uint8_t value = idle;
    if (!reads.empty()) {
      value = reads.front();
      reads.pop_front();
    }
    accesses.push_back(Formatted("in %03X %02X", port, value));
    return value;
  }
  void Out(uint16_t port, uint8_t value) override { accesses.push_back(Formatted("out %03X %02X", port, value)); }
  // A script has no chip that works meanwhile: its time stands, pauses are only counted.
  uint64_t pausedMicroseconds = 0;
  uint64_t NowMicroseconds() override { return 0; }
  void Pause(uint32_t microseconds) override { pausedMicroseconds += microseconds; }
};

}  // namespace zevode
