#include "app/PreferencesDialog.h"

#include <gtest/gtest.h>

#include "app/WindowSession.h"
#include "settings/PreferenceFields.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

class PrefsDialogRun : public ::testing::Test {
 protected:
  void SetUp() override { LoadSettings(session); }
  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
};

TEST_F(PrefsDialogRun, OkStoresTheFieldsAndRecomputesThePorts) {
  session.settings.SetPortAdress(0x3BC);
  ui.prefsDialogs.push_back([](PrefsFields& fields, const PrefsValidator& validate) {
    fields.PortText = "0x278";
    fields.TimeOutText = "10000";
    fields.CorrectionText = "70";
    fields.LineLengthText = "33";
    fields.Beep = 0;
    return validate(fields).Field == PrefsField::kNone;
  });
  RunPreferencesDialog(session);
  EXPECT_EQ(ui.calls, std::vector<std::string>{"PrefsDialog 0x3BC 1000000 85 32 1"});
  const Settings& s = session.settings;
  EXPECT_EQ(s.PortAdress, 0x278u);
  EXPECT_EQ(s.StatusPort, 0x279u);
  EXPECT_EQ(s.ControlPort, 0x27Au);
  EXPECT_EQ(s.TimeOut, 10000u);
  EXPECT_EQ(s.TimeBaseKorr, 70);
  EXPECT_EQ(s.HexLineLen, 32);
  EXPECT_EQ(s.MessageBeap, 0);
}

TEST_F(PrefsDialogRun, CancelAfterEditingChangesNothing) {
  const Settings before = session.settings;
  ui.prefsDialogs.push_back([](PrefsFields& fields, const PrefsValidator&) {
    fields.PortText = "0x278";
    fields.TimeOutText = "20000";
    return false;
  });
  RunPreferencesDialog(session);
  EXPECT_EQ(session.settings.PortAdress, before.PortAdress);
  EXPECT_EQ(session.settings.TimeOut, before.TimeOut);
}

TEST_F(PrefsDialogRun, ValuesFromTheFileOutsideTheDialogsRangeAreShownAndRefused) {
  session.settings.TimeBaseKorr = 50;
  session.settings.TimeOut = 20000000;
  PrefsFields shown;
  PrefsRefusal refusal;
  ui.prefsDialogs.push_back([&](PrefsFields& fields, const PrefsValidator& validate) {
    shown = fields;
    fields.PortText = "0x278";  // the user meant to change only the port
    refusal = validate(fields);
    return false;
  });
  RunPreferencesDialog(session);
  EXPECT_EQ(shown.TimeOutText, "20000000");
  EXPECT_EQ(shown.CorrectionText, "50");
  EXPECT_EQ(refusal.Field, PrefsField::kTimeOut);
  EXPECT_EQ(session.settings.PortAdress, 0x378u);
}

}  // namespace

}  // namespace zevode
