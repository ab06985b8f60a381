#pragma once

class QApplication;

namespace zevode {

// German for everything Qt shows itself: the texts of its dialogs and the
// number and date formats, whatever the desktop's language. Call once, right
// after the application object exists.
void UseGermanTexts(QApplication& application);

}  // namespace zevode
