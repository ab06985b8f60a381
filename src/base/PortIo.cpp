#include "base/PortIo.h"

#include <chrono>
#include <thread>

namespace zevode {

uint64_t PortIo::NowMicroseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void PortIo::Pause(uint32_t microseconds) { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }

}  // namespace zevode
