#pragma once

#include <cstdint>
#include <vector>

#include "base/TimerTicks.h"
#include "sim/ProgrammerBox.h"

namespace zevode {

// Expected exchange traces, written from the protocol: what the box must see.
using Trace = std::vector<BoxExchange>;

inline Trace operator+(Trace a, const Trace& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The two levels, bit 7 first: data on line bit 1, a clock pulse on bit 0,
// then the load strobe on bit 2. `kept` holds the line-register bits that the
// shifting leaves alone.
inline Trace VoltageShift(uint8_t vcc, uint8_t vpp, uint8_t kept) {
  Trace trace;
  uint8_t data = kept;
  for (const uint8_t level : {vcc, vpp}) {
    for (int bit = 7; bit >= 0; --bit) {
      data = static_cast<uint8_t>(kept | (((level >> bit) & 1) != 0 ? 0x02 : 0x00));
      trace.push_back({4, data});
      trace.push_back({4, static_cast<uint8_t>(data | 0x01)});
      trace.push_back({4, data});
    }
  }
  trace.push_back({4, static_cast<uint8_t>(data | 0x04)});
  trace.push_back({4, data});
  trace.push_back({4, kept});
  return trace;
}

// The 200 ms settling wait at TimeBaseKorr 85.
inline Trace Settle(uint8_t kept) {
  Trace trace(TimerTicks(200000, 85), BoxExchange{4, static_cast<uint8_t>(kept | 0x20)});
  trace.push_back({4, kept});
  return trace;
}

}  // namespace zevode
