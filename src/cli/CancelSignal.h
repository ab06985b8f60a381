#pragma once

namespace zevode {

// Ctrl-C (SIGINT), SIGTERM, SIGHUP (the terminal or the ssh session is
// gone) and SIGQUIT as "Abbrechen": the handler only notes the signal; the
// console's message pump passes it on as a cancel request, so the running
// operation ends at its next unit, powers the socket down and removes its
// temporary files. Further signals are noted the same way: the process never
// dies with the socket powered. The handlers do not restart an interrupted
// read, so a question waiting at the terminal gets its answer: Cancel.
// SIGPIPE is ignored: a write to a closed pipe fails, and the failed write is
// reported like any other.
void CatchCancelSignals();

// True once a signal arrived.
bool CancelSignalled();

}  // namespace zevode
