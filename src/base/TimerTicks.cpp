#include "base/TimerTicks.h"

namespace zevode {

uint32_t TimerTicks(uint32_t microseconds, int timeBaseKorr) {
  const uint32_t divisor = timeBaseKorr > 0 ? static_cast<uint32_t>(timeBaseKorr) : 1;
  const uint32_t ticks = microseconds / divisor;
  return ticks == 0 ? 1 : ticks;
}

}  // namespace zevode
