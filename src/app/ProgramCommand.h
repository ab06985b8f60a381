#pragma once

namespace zevode {

struct WindowSession;

// "Brennen": programming from the current data file and, when "Baustein
// prüfen" is on, the verify after it, inside the command frame, which asks
// for a data file first when none is chosen. With IdCheck=1 the chip's
// identity is read first, and a chip that answers another one is written
// only after the question is answered OK.
void ProgramCommand(WindowSession& session);

}  // namespace zevode
