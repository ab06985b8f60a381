#pragma once

#include <cstdint>

namespace zevode {

// Microseconds turned into programmer timer ticks of timeBaseKorr
// microseconds each, rounded down; never fewer than one tick.
uint32_t TimerTicks(uint32_t microseconds, int timeBaseKorr);

}  // namespace zevode
