#include "platform/PpdevPort.h"

namespace zevode {

// Windows has no ppdev: the system reports no port through it, and the
// processor's port instructions serve the port once the driver granted them.
PpdevResult PpdevPort::Open(const Where& /*where*/, uint16_t /*base*/, std::unique_ptr<PpdevPort>& port) {
  port.reset();
  return PpdevResult::kNotReported;
}

std::string PpdevPort::DevicePath(const Where& /*where*/, uint16_t base) {
  return "LPT@" + std::to_string(base);
}

PpdevPort::~PpdevPort() = default;

uint8_t PpdevPort::In(uint16_t /*port*/) { return 0xFF; }

void PpdevPort::Out(uint16_t /*port*/, uint8_t /*value*/) {}

}  // namespace zevode
