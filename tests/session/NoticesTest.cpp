#include "session/Notices.h"

#include <gtest/gtest.h>

#include "session/Session.h"
#include "support/ScriptedFeedback.h"

namespace zevode {

namespace {

TEST(NoticesTest, OnlyMessageBoxBeepBeepsAndOnlyWhenMessageBeapIsSet) {
  struct Case {
    int messageBeap;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1, {"Beep", "MessageBox[OKCancel] Frage", "PlainNotice Hinweis"}},
      {0, {"MessageBox[OKCancel] Frage", "PlainNotice Hinweis"}},
  };
  for (const Case& c : cases) {
    ScriptedFeedback ui;
    ui.answers.push_back(Answer::kCancel);
    Session session(ui);
    session.settings.MessageBeap = c.messageBeap;
    EXPECT_EQ(MessageBoxBeep(session, "Frage", Buttons::kOkCancel), Answer::kCancel);
    PlainNotice(session, "Hinweis");
    EXPECT_EQ(ui.calls, c.calls);
  }
}

// A chip name or a path read in Windows-1252 inside a German text.
TEST(NoticesTest, NamesFromTheWindowsWorldReachTheWindowAsUtf8) {
  ScriptedFeedback ui;
  Session session(ui);
  MessageBoxBeep(session, "*** Z\xE4hler ***\n\nGr\xC3\xB6\xC3\x9F" "e");
  PlainNotice(session, "Fehler beim \xC3\x96" "ffnen der Datei\n\n/daten/m\xFCll.hex");
  EXPECT_EQ(ui.calls, (std::vector<std::string>{
                          "MessageBox[OK] *** Z\xC3\xA4hler ***\n\nGr\xC3\xB6\xC3\x9F" "e",
                          "PlainNotice Fehler beim \xC3\x96" "ffnen der Datei\n\n/daten/m\xC3\xBCll.hex",
                      }));
}

}  // namespace

}  // namespace zevode
