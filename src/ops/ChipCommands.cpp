#include "ops/ChipCommands.h"

#include "base/Format.h"
#include "link/ChipActions.h"
#include "ops/BlankCheck.h"
#include "ops/EraseAndProtection.h"
#include "ops/HeaderBox.h"
#include "ops/ProgramFromFile.h"
#include "ops/VerifyAgainstFile.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

StatusCode ProgramThenVerify(Session& session) {
  if (!ProgrammableByThisBox(session.device.Method)) {
    MessageBoxBeep(session, Formatted(kHighVoltageRefusedFormat, session.device.ChipName.c_str()));
    return kChipUnfit;
  }
  const StatusCode result = ProgramFromFile(session);
  if (result != kOk || session.settings.Verify == 0) return result;
  return VerifyAgainstFile(session, false);
}

StatusCode EraseAfterHeader(Session& session) {
  EnterIdle(session);
  // A programmer that did not answer while going idle has been reported.
  if (session.link.LinkFailed) return kTimeOut;
  if (MessageBoxBeep(session, HeaderBoxText(session.device.ChipName, "EEPROM löschen"), Buttons::kOkCancel) ==
      Answer::kCancel) {
    return kOk;
  }
  const StatusCode erased = EraseChip(session);
  // A chip without an erase time was not touched, and there is nothing to check.
  if (erased != kOk || session.device.EraseLoops == 0) return erased;
  const std::optional<ChipCell> left = FirstNonBlankCell(session);
  if (session.link.LinkFailed) return kTimeOut;
  if (left) {
    MessageBoxBeep(session, Formatted(kNotErasedFormat, static_cast<unsigned long>(left->Address), left->Value));
    return kVerifyDiffers;
  }
  return session.CancelRequested != 0 ? kCancelled : kOk;
}

}  // namespace zevode
