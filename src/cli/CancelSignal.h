#pragma once

namespace zevode {

// Ctrl-C (SIGINT) and SIGTERM as "Abbrechen": the handler only notes the
// signal; the console's message pump passes it on as a cancel request, so
// the running operation ends at its next unit and powers the socket down.
// Further signals are noted the same way: the process never dies with the
// socket powered. The handlers do not restart an interrupted read, so a
// question waiting at the terminal gets its answer: Cancel.
void CatchCancelSignals();

// True once a signal arrived.
bool CancelSignalled();

}  // namespace zevode
