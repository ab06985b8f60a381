#pragma once

namespace zevode {

struct WindowSession;

// "Brennen": programming from the current data file and, when "Baustein
// prüfen" is on, the verify after it, inside the command frame, which asks
// for a data file first when none is chosen.
void ProgramCommand(WindowSession& session);

}  // namespace zevode
