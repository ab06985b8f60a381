#include "session/Notices.h"

#include <gtest/gtest.h>

#include "session/Session.h"
#include "support/ScriptedUi.h"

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
    ScriptedUi ui;
    ui.answers.push_back(Answer::kCancel);
    Session session(ui);
    session.settings.MessageBeap = c.messageBeap;
    EXPECT_EQ(MessageBoxBeep(session, "Frage", Buttons::kOkCancel), Answer::kCancel);
    PlainNotice(session, "Hinweis");
    EXPECT_EQ(ui.calls, c.calls);
  }
}

}  // namespace

}  // namespace zevode
