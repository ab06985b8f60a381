#include "settings/PreferenceFields.h"

#include <gtest/gtest.h>

#include "session/Settings.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

constexpr const char* kNotANumber = "Geben Sie eine positive ganze Zahl ein.";

TEST(PreferenceFieldsTest, PortTextTakesItsBaseFromItsPrefix) {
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

TEST(PreferenceFieldsTest, ValidationStopsAtTheFirstRefusedField) {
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
      // A positive number out of range gets the range message, however it is written.
      {"99999999999", "85", "32", PrefsField::kTimeOut, "Geben Sie eine ganze Zahl zwischen 10000 und 10000000 ein."},
      {"4294967296", "85", "32", PrefsField::kTimeOut, "Geben Sie eine ganze Zahl zwischen 10000 und 10000000 ein."},
      {"20000", "+20000", "32", PrefsField::kCorrection, "Geben Sie eine ganze Zahl zwischen 70 und 100 ein."},
      {"+20000", " +85 ", "+32", PrefsField::kNone, ""},
      {"+-20000", "85", "32", PrefsField::kTimeOut, kNotANumber},
      {"20000", "+", "32", PrefsField::kCorrection, kNotANumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeOut) + " " + c.correction + " " + c.lineLength);
    PrefsFields fields{"0x378", c.timeOut, c.correction, c.lineLength, 1};
    const PrefsRefusal refusal = ValidatePrefsFields(fields);
    EXPECT_EQ(refusal.Field, c.refused);
    EXPECT_EQ(refusal.Message, c.message);
  }
}

TEST(PreferenceFieldsTest, APlusSignIsPartOfTheNumber) {
  Settings settings;
  ApplyPrefsFields(PrefsFields{"0x278", "+20000", "+85", "+33", 0}, settings);
  EXPECT_EQ(settings.TimeOut, 20000u);
  EXPECT_EQ(settings.TimeBaseKorr, 85);
  EXPECT_EQ(settings.HexLineLen, 32);
}

}  // namespace

}  // namespace zevode
