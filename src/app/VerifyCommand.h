#pragma once

namespace zevode {

struct WindowSession;

// "Prüfen": the chip in the socket against the current data file, inside the
// command frame (which chooses a file first when there is none), with the
// header box that asks for the chip.
void VerifyCommand(WindowSession& session);

}  // namespace zevode
