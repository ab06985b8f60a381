#include "cli/CancelSignal.h"

#include <csignal>
#include <initializer_list>

namespace zevode {

namespace {

// A signal handler can reach nothing but a flag of this kind; it is the one
// piece of process-wide state that the console keeps.
volatile std::sig_atomic_t signalled = 0;

// The C run-time of Windows turns Ctrl-C and Ctrl-Break (and a closed console
// window) into SIGINT and SIGBREAK, and puts the default action back before
// the handler runs: the handler takes the signal again for the next one.
void NoteSignal(int signal) {
  signalled = 1;
  (void)std::signal(signal, NoteSignal);
}

}  // namespace

void CatchCancelSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGBREAK}) (void)std::signal(signal, NoteSignal);
}

bool CancelSignalled() { return signalled != 0; }

}  // namespace zevode
