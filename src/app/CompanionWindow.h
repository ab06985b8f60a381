#pragma once

namespace zevode {

struct Session;
struct WindowSession;

// While an operation runs, a window titled "KorvexDevil" exists: the
// companion window. Its presence is the system's busy marker, seen by this
// process and by any second start of the program.

bool IsBusy(WindowSession& session);
// Placed at (XKoord + 313, YKoord + 103) and never moved afterwards.
void CreateCompanionWindow(WindowSession& session);
void DestroyCompanionWindow(WindowSession& session);

}  // namespace zevode
