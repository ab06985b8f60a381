#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace zevode {

class MainWindow;

// SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C in the terminal, the terminal
// closing) close the main window as its close button does, settings saved,
// only without the socket reminder that no one would answer. While that
// cannot be done (start-up, a dialog open, an operation running) the request
// waits; a second signal ends the program at once.
class CloseOnSignal : public QObject {
 public:
  // Holds the three signals back for reading them in the event loop. Call
  // first in main: threads started later inherit the mask.
  static void HoldBackSignals();

  explicit CloseOnSignal(MainWindow& window);
  ~CloseOnSignal() override;
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

 private:
  void OnSignal();
  void TryClose();

  MainWindow& window_;
  int descriptor_ = -1;  // signalfd
  QSocketNotifier* notifier_ = nullptr;
  QTimer retry_;
  bool pending_ = false;
};

}  // namespace zevode
