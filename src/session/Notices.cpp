#include "session/Notices.h"

#include "session/Session.h"

namespace zevode {

Answer MessageBoxBeep(Session& session, const std::string& text, Buttons buttons) {
  if (session.settings.MessageBeap != 0) session.feedback.Beep();
  return session.feedback.MessageBox(text, buttons);
}

void PlainNotice(Session& session, const std::string& text) { session.feedback.PlainNotice(text); }

}  // namespace zevode
