#include "platform/RawPort.h"

#include "platform/ExtendedControl.h"

#if defined(__i386__) || defined(__x86_64__)
#include <sys/io.h>
#define ZEVODE_RAW_IO 1
#endif

namespace zevode {

namespace {

constexpr uint8_t kEmptyBus = 0xFF;

bool Grant(uint16_t port, unsigned count) {
#ifdef ZEVODE_RAW_IO
  return ::ioperm(port, count, 1) == 0;
#else
  (void)port;
  (void)count;
  return false;
#endif
}

}  // namespace

std::unique_ptr<RawPort> RawPort::Open(uint16_t base) {
  if (base > 0xFFFD || !Grant(base, 3)) return nullptr;
  std::unique_ptr<RawPort> port(new RawPort(base));
  for (unsigned offset = 0; offset < 3; ++offset) port->granted_[base + offset] = true;
  port->foundEcr_ = EnterStandardMode(*port, base);
  return port;
}

RawPort::~RawPort() {
  if (foundEcr_) RestoreExtendedControl(*this, base_, *foundEcr_);
}

bool RawPort::Permitted(uint16_t port) {
  if (granted_[port]) return true;
  if (refused_[port]) return false;
  (Grant(port, 1) ? granted_ : refused_)[port] = true;
  return granted_[port];
}

uint8_t RawPort::In(uint16_t port) {
  if (!Permitted(port)) return kEmptyBus;
#ifdef ZEVODE_RAW_IO
  return ::inb(port);
#else
  return kEmptyBus;
#endif
}

void RawPort::Out(uint16_t port, uint8_t value) {
  if (!Permitted(port)) return;
#ifdef ZEVODE_RAW_IO
  ::outb(value, port);
#else
  (void)value;
#endif
}

}  // namespace zevode
