#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace zevode {

class MainWindow;

// SIGTERM, SIGINT, SIGHUP and SIGQUIT (logout, Ctrl+C in the terminal, the
// terminal closing) close the main window as its close button does,
// settings saved, only without the socket reminder that no one would
// answer. Whatever holds the window up is ended the way a user would end it:
// a running operation is cancelled ("Abbrechen": it stops at its next unit
// and powers the socket down), and every box or dialog that comes up, at
// start-up too, is closed with its cancel answer; the window closes as soon
// as its own loop runs again. The signals are read in the event loop
// (signalfd), never in a handler, so all of this runs as ordinary code
// between two exchanges. A further signal asks the same again: the process
// never ends with the socket powered or the port's mode register changed.
class CloseOnSignal : public QObject {
 public:
  // Holds the four signals back for reading them in the event loop. Call
  // first in main: threads started later inherit the mask.
  static void HoldBackSignals();

  explicit CloseOnSignal(MainWindow& window);
  ~CloseOnSignal() override;
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

 private:
  void OnSignal();
  void TryClose();
  void EndWhatHoldsTheWindow();

  MainWindow& window_;
  int descriptor_ = -1;  // signalfd
  QSocketNotifier* notifier_ = nullptr;
  QTimer retry_;
  bool pending_ = false;
};

}  // namespace zevode
