#include "app/ProgramCommand.h"

#include "app/CommandFrame.h"
#include "app/WindowSession.h"
#include "ops/ChipCommands.h"

namespace zevode {

void ProgramCommand(WindowSession& session) { RunCommand(session, ProgramThenVerify, 1); }

}  // namespace zevode
