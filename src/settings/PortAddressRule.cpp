#include "settings/PortAddressRule.h"

#include "session/Session.h"
#include "platform/ParportMap.h"

namespace zevode {

namespace {
constexpr uint32_t kLowestPort = 0x200;
constexpr uint32_t kHighestPort = 0x400;
}  // namespace

// PCI and PCIe parallel cards sit above 0x400 (0xD010 is typical); the base
// address of any port that the kernel reports is as good as a legacy one.
bool PortAddressAccepted(const Session& session, uint32_t address) {
  if (address >= kLowestPort && address <= kHighestPort) return true;
  return ParportAtBase(session.environment.ProcDirectory, address).has_value();
}

}  // namespace zevode
