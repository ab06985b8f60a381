#pragma once

#include "base/StatusCode.h"

namespace zevode {

struct Session;
struct WindowSession;

// "Brennen": ProgramThenVerify inside the command frame, which asks for a data
// file first when none is chosen.
void ProgramCommand(WindowSession& session);

// What "Brennen" runs inside the frame: programming from the current data
// file and, when it returned kOk and Verify is on, the verify against the
// same file without a header box. Returns programming's result.
StatusCode ProgramThenVerify(Session& session);

}  // namespace zevode
