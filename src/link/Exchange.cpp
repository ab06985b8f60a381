#include "link/Exchange.h"

#include <algorithm>

#include "session/Notices.h"
#include "session/Session.h"
#include "base/StatusCode.h"

namespace zevode {

bool WaitForBusyLevel(PortIo& port, uint16_t statusPort, bool level, uint32_t limit, uint8_t& status) {
  // A limit of 0 cannot come from the settings; it is taken as 1 rather than
  // as four thousand million reads.
  uint32_t counter = limit == 0 ? 1 : limit;
  for (;;) {
    const uint8_t value = port.In(statusPort);
    if (--counter == 0) return false;
    if (((value & kBusyBit) != 0) == level) {
      status = value;
      return true;
    }
  }
}

uint8_t AnswerNibble(uint8_t status) {
  // Bit 6 becomes bit 0; bits 3, 4, 5 move down two places to bits 1, 2, 3.
  return static_cast<uint8_t>(((status >> 6) & 0x01) | ((status >> 2) & 0x0E));
}

namespace {

void ReportTimeOut(Session& session) {
  ProgrammerLink& link = session.link;
  const bool alreadyTold = link.CommandRunning && link.LinkFailed;
  link.LinkFailed = true;
  if (!alreadyTold) MessageBoxBeep(session, kTimeOutMessage);
}

}  // namespace

namespace {

// Inside a command whose link has already failed, an exchange still goes out
// (the power-down must be attempted) but waits only this many status reads:
// about a millisecond on a real port instead of a second per exchange, so the
// window is back at once rather than after a hundred full waits.
uint32_t WaitLimit(const ProgrammerLink& link, const Settings& settings) {
  if (link.CommandRunning && link.LinkFailed) return std::min(settings.TimeOut, kDeadLinkTimeOut);
  return settings.TimeOut;
}

}  // namespace

void NoteSequenceTime(ProgrammerLink& link, uint64_t now) {
  if (link.LastExchangeMicroseconds && now - *link.LastExchangeMicroseconds > kSequenceGapLimitMicroseconds) {
    link.SequenceInterrupted = true;
  }
  link.LastExchangeMicroseconds = now;
}

StatusCode ExchangeByte(Session& session, uint8_t code, uint8_t data) {
  ProgrammerLink& link = session.link;
  const Settings& settings = session.settings;
  if (link.Port == nullptr) {
    // Nothing stands behind the link: as silent as an unplugged box.
    ReportTimeOut(session);
    return kTimeOut;
  }
  PortIo& port = *link.Port;
  const auto dataPort = static_cast<uint16_t>(settings.PortAdress);
  const auto statusPort = static_cast<uint16_t>(settings.StatusPort);
  const auto controlPort = static_cast<uint16_t>(settings.ControlPort);

  port.Out(dataPort, data);
  link.ControlShadow = code;
  port.Out(controlPort, link.ControlShadow);
  const uint32_t limit = WaitLimit(link, settings);
  uint8_t status = 0;
  if (!WaitForBusyLevel(port, statusPort, true, limit, status)) {
    ReportTimeOut(session);
    return kTimeOut;
  }
  link.ControlShadow |= kStrobeBit;
  port.Out(controlPort, link.ControlShadow);
  if (!WaitForBusyLevel(port, statusPort, false, limit, status)) {
    ReportTimeOut(session);
    return kTimeOut;
  }
  link.LastStatus = status;
  if (link.SequenceTimed) NoteSequenceTime(link, port.NowMicroseconds());
  return kOk;
}

uint8_t ReadDataByte(Session& session) {
  ProgrammerLink& link = session.link;
  ExchangeByte(session, kCodeLines, link.Reg4Shadow);
  const uint8_t low = AnswerNibble(link.LastStatus);
  ExchangeByte(session, kCodePower, link.Reg8Shadow);
  const uint8_t high = AnswerNibble(link.LastStatus);
  return static_cast<uint8_t>(low | (high << 4));
}

}  // namespace zevode
