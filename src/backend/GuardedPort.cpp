#include "backend/GuardedPort.h"

#include "backend/PortAccess.h"
#include "base/Format.h"
#include "session/Notices.h"
#include "settings/PortAddressRule.h"

namespace zevode {

namespace {
constexpr uint8_t kEmptyBus = 0xFF;
constexpr uint32_t kRegisters = 3;  // data, status, control
}  // namespace

// Unlike any address, so that the first access judges the one set then.
GuardedPort::GuardedPort(Session& session, std::unique_ptr<PortIo> port)
    : session_(session), port_(std::move(port)), judgedBase_(~session.settings.PortAdress) {}

// The rule reads /proc for addresses above 0x400: once per address, not per access.
void GuardedPort::Judge() {
  const uint32_t base = session_.settings.PortAdress;
  judgedBase_ = base;
  const bool accepted = PortAddressAccepted(session_, base);
  windowStart_ = base;
  windowSize_ = accepted ? kRegisters : 0;
  if (!accepted) PlainNotice(session_, Formatted(kPortAddressRefusedNotice, base));
}

uint8_t GuardedPort::In(uint16_t port) { return Reaches(port) ? port_->In(port) : kEmptyBus; }

void GuardedPort::Out(uint16_t port, uint8_t value) {
  if (Reaches(port)) port_->Out(port, value);
}

uint64_t GuardedPort::NowMicroseconds() { return port_->NowMicroseconds(); }

void GuardedPort::Pause(uint32_t microseconds) { port_->Pause(microseconds); }

}  // namespace zevode
