#pragma once

namespace zevode {

struct WindowSession;

// The hex view: the chip in the socket read once inside the command frame
// (no header box: nothing is written), the current data file read beside
// it when it exists, then the view, with the window back to idle.
void HexViewCommand(WindowSession& session);

}  // namespace zevode
