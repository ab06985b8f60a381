#pragma once

#include <algorithm>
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

// What a read loop still sends after the box went away during the read of
// the byte at lowAddress: that byte's read, the end of reading and the whole
// power-down, whose settling wait gives up at its first unanswered tick.
inline Trace ReadEndAndPowerDownAfterLostBox(uint8_t lowAddress) {
  return Trace{{6, lowAddress}, {4, 0x00}, {8, 0x00}, {4, 0x80}, {4, 0xC0}} + VoltageShift(100, 0, 0xC0) +
         Trace{{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} + VoltageShift(0, 0, 0xC0) +
         Trace{{4, 0x00}, {4, 0x20}};
}

// The last exchanges of trace, as many as tail holds (all of them when the
// trace is shorter).
inline Trace LastOf(const Trace& trace, const Trace& tail) {
  const size_t count = std::min(trace.size(), tail.size());
  return Trace(trace.end() - static_cast<long>(count), trace.end());
}

}  // namespace zevode
