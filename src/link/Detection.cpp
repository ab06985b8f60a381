#include "link/Detection.h"

#include "session/Notices.h"
#include "session/Session.h"
#include "base/StatusCode.h"
#include "link/Exchange.h"
#include "link/LinkCommandScope.h"

namespace zevode {

namespace {

// The data register's byte must come back on the data lines while no chip
// is powered.
bool LoopsBack(Session& session, uint8_t expected) { return ReadDataByte(session) == expected; }

}  // namespace

StatusCode DetectProgrammer(Session& session) {
  // One detection is one command on the link: a box lost in the middle of
  // it is reported once, and the waits after that are short.
  LinkCommandScope command(session.link);
  ProgrammerLink& link = session.link;
  link.Reg4Shadow = 0;
  link.Reg0Shadow = 0;
  link.Reg8Shadow = 0;
  link.ControlShadow = 0;
  if (link.Port == nullptr) {
    MessageBoxBeep(session, kTimeOutMessage);
    return kTimeOut;
  }

  // The box must first let go of the busy line.
  link.ControlShadow |= kStrobeBit;
  link.Port->Out(static_cast<uint16_t>(session.settings.ControlPort), link.ControlShadow);
  uint8_t status = 0;
  if (!WaitForBusyLevel(*link.Port, static_cast<uint16_t>(session.settings.StatusPort), false,
                        session.settings.TimeOut, status)) {
    MessageBoxBeep(session, kTimeOutMessage);
    return kTimeOut;
  }

  if (ExchangeByte(session, kCodeSetupA, 0x80) != kOk) return kWrongAnswer;
  if (ExchangeByte(session, kCodeSetupB, 0x80) != kOk) return kWrongAnswer;
  ExchangeByte(session, kCodeLowAddress, 0);
  ExchangeByte(session, kCodeHighAddress, 0);
  ExchangeByte(session, kCodeTopAddress, link.Reg0Shadow);
  ExchangeByte(session, kCodePower, link.Reg8Shadow);
  ExchangeByte(session, kCodeLines, link.Reg4Shadow);
  ExchangeByte(session, kCodeData, 0);

  if (!LoopsBack(session, 0x00)) return kWrongAnswer;
  ExchangeByte(session, kCodeData, 0xAA);
  ExchangeByte(session, kCodeData, 0xAA);
  if (!LoopsBack(session, 0xAA)) return kWrongAnswer;
  ExchangeByte(session, kCodeData, 0x55);
  if (!LoopsBack(session, 0x55)) return kWrongAnswer;
  ExchangeByte(session, kCodeData, 0);
  // A box that stopped answering at the end has not been found either.
  return link.LinkFailed ? kTimeOut : kOk;
}

}  // namespace zevode
