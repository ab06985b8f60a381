#include "cli/CancelSignal.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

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
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) (void)sigaction(signal, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  (void)sigaction(SIGPIPE, &ignore, nullptr);
}

bool CancelSignalled() { return signalled != 0; }

}  // namespace zevode
