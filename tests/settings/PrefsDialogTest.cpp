#include "settings/PrefsDialog.h"

#include <gtest/gtest.h>

#include "settings/SettingsFile.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kNotANumber = "Geben Sie eine positive ganze Zahl ein.";

TEST(PrefsDialogTest, PortTextTakesItsBaseFromItsPrefix) {
  struct Case {
    const char* text;
    uint32_t value;
  };
  const Case cases[] = {
      {"0x278", 0x278}, {"378", 378}, {"0378", 037}, {"0x3bc", 0x3BC}, {"abc", 0}, {"", 0}, {"12zz", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PortTextValue(c.text), c.value);
  }
}

TEST(PrefsDialogTest, ValidationStopsAtTheFirstRefusedField) {
  struct Case {
    const char* timeOut;
    const char* correction;
    const char* lineLength;
    PrefsField refused;
    std::string message;
  };
  const Case cases[] = {
      {"10000", "70", "2", PrefsField::kNone, ""},
      {"10000000", "100", "254", PrefsField::kNone, ""},
      {"9999", "69", "255", PrefsField::kTimeOut, "Geben Sie eine ganze Zahl zwischen 10000 und 10000000 ein."},
      {"10000001", "85", "32", PrefsField::kTimeOut, "Geben Sie eine ganze Zahl zwischen 10000 und 10000000 ein."},
      {"20000", "69", "255", PrefsField::kCorrection, "Geben Sie eine ganze Zahl zwischen 70 und 100 ein."},
      {"20000", "85", "255", PrefsField::kLineLength, "Geben Sie eine ganze Zahl zwischen 2 und 254 ein."},
      {"20000", "85", "1", PrefsField::kLineLength, "Geben Sie eine ganze Zahl zwischen 2 und 254 ein."},
      {"abc", "85", "32", PrefsField::kTimeOut, kNotANumber},
      {"20000", "8x5", "32", PrefsField::kCorrection, kNotANumber},
      {"20000", "85", "-2", PrefsField::kLineLength, kNotANumber},
      {"20000", "85", "", PrefsField::kLineLength, kNotANumber},
      {"99999999999", "85", "32", PrefsField::kTimeOut, kNotANumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeOut) + " " + c.correction + " " + c.lineLength);
    PrefsFields fields{"0x378", c.timeOut, c.correction, c.lineLength, 1};
    const PrefsRefusal refusal = ValidatePrefsFields(fields);
    EXPECT_EQ(refusal.Field, c.refused);
    EXPECT_EQ(refusal.Message, c.message);
  }
}

class PrefsDialogRun : public ::testing::Test {
 protected:
  void SetUp() override { LoadSettings(session); }
  TempDir dir;
  ScriptedUi ui;
  Session session{ui, dir.MakeEnvironment()};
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
