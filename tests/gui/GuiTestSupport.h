#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <string>

#include "support/TempDir.h"

namespace zevode {

// Answers the next modal box with the button whose text is given and hands
// its text to seen; polls until the box is up.
inline void AnswerNextBox(const QString& button, std::function<void(const std::string&)> seen) {
  QTimer::singleShot(10, [button, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      AnswerNextBox(button, seen);
      return;
    }
    seen(box->text().toStdString());
    for (QAbstractButton* candidate : box->buttons()) {
      if (candidate->text() == button) {
        candidate->click();
        return;
      }
    }
    box->done(0);
  });
}

// Settings and a small library with which the window starts without a
// notice: the simulated box behind the port and one chip to select.
inline void WriteQuietStart(const TempDir& dir, const std::string& ini) {
  dir.Write("KORVEX.INI", ini + "\n[Simulator]\nEnabled=1\n");
  dir.Write("EEP_LIST.CSV",
            ":Atmel;Y\nAT28C256;DIP28;0;5000;10000;10000;32768;64;3;3;Y\nAT28C64;DIP28;12000;5000;1000;10000;8192;1;0;0;Y\n"
            ":Winbond;Y\nW27C512;DIP28;14000;5000;100;100000;65536;1;0;0;Y\n");
}

}  // namespace zevode
