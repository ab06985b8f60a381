#include "app/ProgramCommand.h"

#include "app/CommandFrame.h"
#include "app/WindowSession.h"
#include "ops/ProgramFromFile.h"
#include "ops/VerifyAgainstFile.h"

namespace zevode {

namespace {

constexpr int kNeedsFile = 1;

// The verify that follows a successful programming run when "Baustein
// prüfen" is on: the chip against the same file, without a header box. Its
// outcome has been told to the user; "Brennen" reports programming's.
void VerifyAfterProgramming(Session& session) { VerifyAgainstFile(session, false); }

}  // namespace

StatusCode ProgramThenVerify(Session& session) {
  const StatusCode result = ProgramFromFile(session);
  if (result == kOk && session.settings.Verify > 0) VerifyAfterProgramming(session);
  return result;
}

void ProgramCommand(WindowSession& session) {
  RunCommand(session, [](Session& running) { ProgramThenVerify(running); }, kNeedsFile);
}

}  // namespace zevode
