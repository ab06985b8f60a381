#include "app/Notices.h"

#include "app/Session.h"

Answer MessageBoxBeep(Session& session, const std::string& text, Buttons buttons) {
  if (session.settings.MessageBeap != 0) session.ui.Beep();
  return session.ui.MessageBox(text, buttons);
}

void PlainNotice(Session& session, const std::string& text) { session.ui.PlainNotice(text); }
