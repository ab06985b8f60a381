#include "link/Timing.h"

#include <algorithm>

#include "session/Session.h"
#include "base/StatusCode.h"
#include "link/Exchange.h"
#include "base/TimerTicks.h"

namespace zevode {

void TimerPulses(Session& session, uint32_t count) {
  ProgrammerLink& link = session.link;
  for (uint32_t pulse = 0; pulse < count; ++pulse) {
    link.Reg4Shadow |= kTimerBit;
    const StatusCode set = ExchangeByte(session, kCodeLines, link.Reg4Shadow);
    link.Reg4Shadow &= static_cast<uint8_t>(~kTimerBit);
    // A box that does not answer has no timer to count on; every further
    // pulse would only wait out another time-out.
    if (set != kOk || ExchangeByte(session, kCodeLines, link.Reg4Shadow) != kOk) return;
  }
}

void WaitMilliseconds(Session& session, uint32_t milliseconds) {
  ProgrammerLink& link = session.link;
  // Computed wide so that a long wait is not cut short by a wrapped product.
  const uint64_t microseconds = std::min<uint64_t>(uint64_t{milliseconds} * 1000, UINT32_MAX);
  const uint32_t ticks = TimerTicks(static_cast<uint32_t>(microseconds), session.settings.TimeBaseKorr);
  link.Reg4Shadow |= kTimerBit;
  for (uint32_t tick = 0; tick < ticks; ++tick) {
    if (ExchangeByte(session, kCodeLines, link.Reg4Shadow) != kOk) return;
  }
  link.Reg4Shadow &= static_cast<uint8_t>(~kTimerBit);
  ExchangeByte(session, kCodeLines, link.Reg4Shadow);
}

void PauseLink(Session& session, uint32_t microseconds) {
  if (session.link.Port != nullptr) session.link.Port->Pause(microseconds);
}

}  // namespace zevode
