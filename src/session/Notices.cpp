#include "session/Notices.h"

#include "base/DisplayText.h"
#include "session/Session.h"

namespace zevode {

Answer MessageBoxBeep(Session& session, const std::string& text, Buttons buttons) {
  if (session.settings.MessageBeap != 0) session.feedback.Beep();
  return session.feedback.MessageBox(DisplayMessage(text), buttons);
}

void PlainNotice(Session& session, const std::string& text) { session.feedback.PlainNotice(DisplayMessage(text)); }

}  // namespace zevode
