#include "settings/PreferenceFields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>

#include "base/Format.h"
#include "session/Settings.h"

namespace zevode {

namespace {

struct NumberField {
  PrefsField Field;
  std::string PrefsFields::*Text;
  uint32_t Min;
  uint32_t Max;
};

// The three number fields in the order of the data exchange.
constexpr std::array kNumberFields = {
    NumberField{PrefsField::kTimeOut, &PrefsFields::TimeOutText, 10000, 10000000},
    NumberField{PrefsField::kCorrection, &PrefsFields::CorrectionText, 70, 100},
    NumberField{PrefsField::kLineLength, &PrefsFields::LineLengthText, 2, 254},
};

constexpr const char* kNotANumber = "Geben Sie eine positive ganze Zahl ein.";
constexpr const char* kOutOfRange = "Geben Sie eine ganze Zahl zwischen %u und %u ein.";

// An unsigned decimal integer, blanks around it and a plus sign before it
// allowed, nothing else. A number too large for 32 bits is still a positive
// number: it comes back above UINT32_MAX, for the range check to refuse.
std::optional<uint64_t> UnsignedNumber(const std::string& text) {
  constexpr uint64_t kTooLarge = uint64_t{UINT32_MAX} + 1;
  size_t position = 0;
  while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
  if (position < text.size() && text[position] == '+') ++position;
  const size_t digitsStart = position;
  uint64_t value = 0;
  while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) {
    value = std::min(value * 10 + static_cast<uint64_t>(text[position] - '0'), kTooLarge);
    ++position;
  }
  if (position == digitsStart) return std::nullopt;
  while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
  if (position != text.size()) return std::nullopt;
  return value;
}

uint32_t FieldValue(const PrefsFields& fields, PrefsField field) {
  for (const NumberField& number : kNumberFields) {
    if (number.Field == field) return static_cast<uint32_t>(UnsignedNumber(fields.*number.Text).value_or(0));
  }
  return 0;
}

}  // namespace

uint32_t PortTextValue(const std::string& text) {
  // A 32-bit long, saturated as the C library of a 32-bit system does.
  long long value = std::strtoll(text.c_str(), nullptr, 0);
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<uint32_t>(static_cast<int32_t>(value));
}

PrefsFields PrefsFieldsFromSettings(const Settings& settings) {
  PrefsFields fields;
  fields.PortText = Formatted("0x%X", settings.PortAdress);
  fields.TimeOutText = std::to_string(settings.TimeOut);
  fields.CorrectionText = std::to_string(static_cast<uint32_t>(settings.TimeBaseKorr));
  fields.LineLengthText = std::to_string(static_cast<uint32_t>(settings.HexLineLen));
  fields.Beep = settings.MessageBeap != 0 ? 1 : 0;
  return fields;
}

PrefsRefusal ValidatePrefsFields(const PrefsFields& fields) {
  for (const NumberField& number : kNumberFields) {
    const std::optional<uint64_t> value = UnsignedNumber(fields.*number.Text);
    if (!value) return {number.Field, kNotANumber};
    if (*value < number.Min || *value > number.Max) {
      return {number.Field, Formatted(kOutOfRange, number.Min, number.Max)};
    }
  }
  return {};
}

void ApplyPrefsFields(const PrefsFields& fields, Settings& settings) {
  settings.SetPortAdress(PortTextValue(fields.PortText));
  settings.TimeOut = FieldValue(fields, PrefsField::kTimeOut);
  settings.TimeBaseKorr = static_cast<int>(FieldValue(fields, PrefsField::kCorrection));
  settings.HexLineLen = static_cast<int>(FieldValue(fields, PrefsField::kLineLength) & ~1u);
  settings.MessageBeap = fields.Beep != 0 ? 1 : 0;
}

}  // namespace zevode
