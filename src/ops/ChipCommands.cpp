#include "ops/ChipCommands.h"

#include "link/ChipActions.h"
#include "ops/EraseAndProtection.h"
#include "ops/HeaderBox.h"
#include "ops/ProgramFromFile.h"
#include "ops/VerifyAgainstFile.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

StatusCode ProgramThenVerify(Session& session) {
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
  return EraseChip(session);
}

}  // namespace zevode
