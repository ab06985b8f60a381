#include "app/VerifyCommand.h"

#include "app/CommandFrame.h"
#include "app/WindowSession.h"
#include "ops/VerifyAgainstFile.h"

namespace zevode {

void VerifyCommand(WindowSession& session) {
  RunCommand(session, [](Session& running) { return VerifyAgainstFile(running, true); }, 1);
}

}  // namespace zevode
