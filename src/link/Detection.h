#pragma once

#include "base/StatusCode.h"

namespace zevode {

struct Session;

// One attempt to find the programmer on the configured port: the initial
// handshake, the set-up registers, then the loop-back of the data register.
// kOk found; kWrongAnswer a wrong answer or a failed exchange; kTimeOut no
// initial handshake (the time-out notice has been shown).
StatusCode DetectProgrammer(Session& session);

}  // namespace zevode
