#include "gui/CloseOnSignal.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QDialog>

#include "gui/MainWindow.h"

namespace zevode {

namespace {

constexpr int kRetryMilliseconds = 100;

sigset_t EndSignals() {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGHUP);
  sigaddset(&held, SIGQUIT);
  return held;
}

}  // namespace

void CloseOnSignal::HoldBackSignals() {
  const sigset_t held = EndSignals();
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

CloseOnSignal::CloseOnSignal(MainWindow& window) : window_(window) {
  const sigset_t held = EndSignals();
  descriptor_ = ::signalfd(-1, &held, SFD_NONBLOCK | SFD_CLOEXEC);
  if (descriptor_ >= 0) {
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignal::OnSignal);
  }
  retry_.setInterval(kRetryMilliseconds);
  connect(&retry_, &QTimer::timeout, this, &CloseOnSignal::TryClose);
}

CloseOnSignal::~CloseOnSignal() {
  delete notifier_;
  if (descriptor_ >= 0) ::close(descriptor_);
}

void CloseOnSignal::OnSignal() {
  signalfd_siginfo info{};
  bool signalled = false;
  while (::read(descriptor_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) signalled = true;
  if (!signalled) return;
  pending_ = true;
  TryClose();
}

void CloseOnSignal::TryClose() {
  // The close itself only from the main window's own loop: not during
  // start-up and not under a dialog, whose caller still expects the window
  // to be there. Until then the retry ends whatever holds the loop up.
  if (!pending_) return;
  if (QApplication::activeModalWidget() == &window_ && window_.CloseWithoutReminder()) {
    retry_.stop();
    pending_ = false;
    return;
  }
  EndWhatHoldsTheWindow();
  if (!retry_.isActive()) retry_.start();
}

void CloseOnSignal::EndWhatHoldsTheWindow() {
  window_.CancelOperation();
  // A box answers with its escape button (Cancel, or OK where it has only
  // that), a dialog as its "Abbrechen" does. Its caller goes on from there.
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (dialog != nullptr && dialog != &window_) dialog->reject();
}

}  // namespace zevode
