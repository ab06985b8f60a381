#include "cli/CancelSignal.h"

#include <signal.h>

#include <csignal>

namespace zevode {

namespace {

// A signal handler can reach nothing but a flag of this kind; it is the one
// piece of process-wide state that the console keeps.
volatile std::sig_atomic_t signalled = 0;

void NoteSignal(int /*signal*/) { signalled = 1; }

}  // namespace

void CatchCancelSignals() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns
  (void)sigaction(SIGINT, &action, nullptr);
  (void)sigaction(SIGTERM, &action, nullptr);
}

bool CancelSignalled() { return signalled != 0; }

}  // namespace zevode
