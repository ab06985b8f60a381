#include "app/ProgramCommand.h"

#include "app/CommandFrame.h"
#include "app/WindowSession.h"
#include "ops/ChipCommands.h"
#include "ops/IdentityCheck.h"

namespace zevode {

void ProgramCommand(WindowSession& session) {
  RunCommand(
      session,
      [](Session& chipSession) {
        // The window checks only when KORVEX.INI asks for it: unasked,
        // "Brennen" sends nothing before its header box.
        if (chipSession.settings.IdCheck != 1) return ProgramThenVerify(chipSession);
        return RunAfterIdentityCheck(chipSession, OnMismatch::kAsk, ProgramThenVerify);
      },
      1);
}

}  // namespace zevode
