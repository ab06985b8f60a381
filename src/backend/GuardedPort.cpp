#include "backend/GuardedPort.h"

#include "backend/PortAccess.h"
#include "base/Format.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "settings/PortAddressRule.h"

namespace zevode {

namespace {
constexpr uint8_t kEmptyBus = 0xFF;
constexpr uint32_t kRegisters = 3;  // data, status, control
}  // namespace

GuardedPort::GuardedPort(Session& session, std::unique_ptr<PortIo> port)
    : session_(session), port_(std::move(port)) {}

bool GuardedPort::Reaches(uint16_t port) {
  const uint32_t base = session_.settings.PortAdress;
  if (checkedBase_ != base) {
    // The rule reads /proc for addresses above 0x400: once per address, not per access.
    checkedBase_ = base;
    accepted_ = PortAddressAccepted(session_, base);
    if (!accepted_) PlainNotice(session_, Formatted(kPortAddressRefusedNotice, base));
  }
  const uint32_t address = port;
  return accepted_ && address >= base && address - base < kRegisters;
}

uint8_t GuardedPort::In(uint16_t port) { return Reaches(port) ? port_->In(port) : kEmptyBus; }

void GuardedPort::Out(uint16_t port, uint8_t value) {
  if (Reaches(port)) port_->Out(port, value);
}

uint64_t GuardedPort::NowMicroseconds() { return port_->NowMicroseconds(); }

void GuardedPort::Pause(uint32_t microseconds) { port_->Pause(microseconds); }

}  // namespace zevode
