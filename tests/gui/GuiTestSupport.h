#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <string>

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
