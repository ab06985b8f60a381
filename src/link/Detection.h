#pragma once

namespace zevode {

struct Session;

// One attempt to find the programmer on the configured port: the initial
// handshake, the set-up registers, then the loop-back of the data register.
// 0 found; 8 a wrong answer or a failed exchange; 10 no initial handshake
// (the time-out notice has been shown).
int DetectProgrammer(Session& session);

}  // namespace zevode
