#pragma once

#include "base/StatusCode.h"

namespace zevode {

struct Session;

// One attempt to find the programmer on the configured port: the initial
// handshake, the set-up registers, then the loop-back of the data register.
// kOk found; kWrongAnswer a wrong answer or a failed exchange; kTimeOut no
// initial handshake, or a box lost after the loop-back. A lost box is
// reported by one time-out notice, whatever exchange it was lost at.
StatusCode DetectProgrammer(Session& session);

}  // namespace zevode
