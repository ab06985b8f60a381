#include "app/VerifyCommand.h"

#include "app/CommandFrame.h"
#include "app/WindowSession.h"
#include "ops/VerifyAgainstFile.h"

namespace zevode {

void VerifyCommand(WindowSession& session) {
  // The outcome has been told to the user; the frame needs no result.
  RunCommand(session, [](Session& running) { VerifyAgainstFile(running, true); }, 1);
}

}  // namespace zevode
