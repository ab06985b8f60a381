#include "settings/PortAddressRule.h"

#include "app/Session.h"

namespace {
constexpr uint32_t kLowestPort = 0x200;
constexpr uint32_t kHighestPort = 0x400;
}  // namespace

bool PortAddressAccepted(const Session&, uint32_t address) {
  return address >= kLowestPort && address <= kHighestPort;
}
