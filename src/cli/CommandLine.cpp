#include "cli/CommandLine.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace zevode {

namespace {

struct FormatName {
  HexFormat Format;
  const char* ShortName;
};

constexpr std::array kFormatNames = {
    FormatName{HexFormat::Binary, "bin"},      FormatName{HexFormat::Intel8, "intel8"},
    FormatName{HexFormat::Intel32, "intel32"}, FormatName{HexFormat::IntelMCS86, "mcs86"},
    FormatName{HexFormat::MotorolaS1, "s1"},   FormatName{HexFormat::MotorolaS2, "s2"},
    FormatName{HexFormat::MotorolaS3, "s3"},   FormatName{HexFormat::MosTechnology, "mos"},
    FormatName{HexFormat::Tektronix, "tek"},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Digits of base only, the whole text, at most limit.
std::optional<uint64_t> WholeNumber(std::string_view digits, int base, uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : digits) {
    const int digit = std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0'
                      : std::isxdigit(static_cast<unsigned char>(c)) != 0
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : 99;
    if (digit >= base) return std::nullopt;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Decimal digits, or hexadecimal ones after 0x.
std::optional<uint64_t> DecimalOrHex(std::string_view digits, uint64_t limit) {
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    return WholeNumber(digits.substr(2), 16, limit);
  }
  return WholeNumber(digits, 10, limit);
}

using Setter = std::string (*)(CommandLine&, const std::string&);

struct OptionSpec {
  const char* Name;
  const char* ShortName;  // or nullptr
  bool TakesValue;
  unsigned Group;
  Setter Set;
};

struct SwitchSpec {
  const char* Name;
  int Settings::*Field;
  int Value;
  unsigned Group;
};

constexpr std::array kSwitches = {
    SwitchSpec{"--erase", &Settings::Erase, 1, kProgramSwitches},
    SwitchSpec{"--no-erase", &Settings::Erase, 0, kProgramSwitches},
    SwitchSpec{"--verify", &Settings::Verify, 1, kProgramSwitches},
    SwitchSpec{"--no-verify", &Settings::Verify, 0, kProgramSwitches},
    SwitchSpec{"--protect", &Settings::WriteProtection, 1, kProgramSwitches},
    SwitchSpec{"--no-protect", &Settings::WriteProtection, 0, kProgramSwitches},
    SwitchSpec{"--page-write", &Settings::PageWrite, 1, kProgramSwitches},
    SwitchSpec{"--no-page-write", &Settings::PageWrite, 0, kProgramSwitches},
    SwitchSpec{"--ff-save", &Settings::FFSave, 1, kFFSaveSwitch},
    SwitchSpec{"--no-ff-save", &Settings::FFSave, 0, kFFSaveSwitch},
    SwitchSpec{"--id-check", &Settings::IdCheck, 1, kIdCheckSwitch},
    SwitchSpec{"--no-id-check", &Settings::IdCheck, 0, kIdCheckSwitch},
};

const std::array kOptions = {
    OptionSpec{"--dir", nullptr, true, kCommonOptions,
               [](CommandLine& line, const std::string& value) {
                 line.Directory = value;
                 return std::string(value.empty() ? "--dir braucht ein Verzeichnis" : "");
               }},
    OptionSpec{"--user-dir", nullptr, false, kCommonOptions,
               [](CommandLine& line, const std::string&) {
                 line.UserDirectory = true;
                 return std::string();
               }},
    OptionSpec{"--quiet", "-q", false, kCommonOptions,
               [](CommandLine& line, const std::string&) {
                 line.Quiet = true;
                 return std::string();
               }},
    OptionSpec{"--chip", "-p", true, kChipOption,
               [](CommandLine& line, const std::string& value) {
                 line.Chip = value;
                 return std::string(value.empty() ? "--chip braucht einen Baustein" : "");
               }},
    OptionSpec{"--port", nullptr, true, kHardwareOptions,
               [](CommandLine& line, const std::string& value) {
                 line.Port = ParsePortAddress(value);
                 return std::string(line.Port ? "" : "--port braucht eine hexadezimale Adresse wie 378");
               }},
    OptionSpec{"--sim", "--simulator", false, kHardwareOptions,
               [](CommandLine& line, const std::string&) {
                 line.Simulator = true;
                 return std::string();
               }},
    OptionSpec{"--yes", "-y", false, kHardwareOptions,
               [](CommandLine& line, const std::string&) {
                 line.Yes = true;
                 return std::string();
               }},
    OptionSpec{"--format", "-f", true, kFormatOption,
               [](CommandLine& line, const std::string& value) {
                 line.Format = ParseFormatName(value);
                 return line.Format ? std::string() : "unbekanntes Format '" + value + "'";
               }},
    OptionSpec{"--size", nullptr, true, kSizeOption,
               [](CommandLine& line, const std::string& value) {
                 line.Size = ParseByteCount(value);
                 return line.Size ? std::string() : "--size braucht eine Größe von 1 Byte bis 64M, nicht '" + value + "'";
               }},
    OptionSpec{"--log", nullptr, true, kLogOption,
               [](CommandLine& line, const std::string& value) {
                 line.LogFile = value;
                 return std::string(value.empty() ? "--log braucht eine Datei" : "");
               }},
    OptionSpec{"--repeat", nullptr, false, kRepeatOptions,
               [](CommandLine& line, const std::string&) {
                 line.Repeat = true;
                 return std::string();
               }},
    OptionSpec{"--max-failures", nullptr, true, kRepeatOptions,
               [](CommandLine& line, const std::string& value) {
                 const std::optional<uint64_t> count = WholeNumber(value, 10, UINT32_MAX);
                 if (count && *count > 0) line.MaxFailures = static_cast<uint32_t>(*count);
                 return line.MaxFailures ? std::string()
                                         : "--max-failures braucht eine Zahl ab 1, nicht '" + value + "'";
                }},
    OptionSpec{"--report", nullptr, false, kReportSwitch,
               [](CommandLine& line, const std::string&) {
                 line.Report = true;
                 return std::string();
               }},
    OptionSpec{"--file", nullptr, true, kFileOption,
               [](CommandLine& line, const std::string& value) {
                 line.File = value;
                 return std::string(value.empty() ? "--file braucht eine Datei" : "");
               }},
    OptionSpec{"--from", nullptr, true, kRangeOptions,
               [](CommandLine& line, const std::string& value) {
                 line.From = ParseChipAddress(value);
                 return line.From ? std::string() : "--from braucht eine Adresse wie 0x100, nicht '" + value + "'";
               }},
    OptionSpec{"--length", nullptr, true, kRangeOptions,
               [](CommandLine& line, const std::string& value) {
                 line.Length = ParseByteCount(value);
                 return line.Length ? std::string()
                                    : "--length braucht eine Länge von 1 Byte bis 64M, nicht '" + value + "'";
               }},
    OptionSpec{"--help", "-h", false, 0,
               [](CommandLine& line, const std::string&) {
                 line.Help = true;
                 return std::string();
               }},
    OptionSpec{"--version", nullptr, false, 0,
               [](CommandLine& line, const std::string&) {
                 line.Version = true;
                 return std::string();
               }},
};

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (name == option.Name || (option.ShortName != nullptr && name == option.ShortName)) return &option;
  }
  return nullptr;
}

const SwitchSpec* FindSwitch(std::string_view name) {
  for (const SwitchSpec& entry : kSwitches) {
    if (name == entry.Name) return &entry;
  }
  return nullptr;
}

// One option at arguments[at]; moves at past its value. Empty, or why not.
std::string TakeOption(CommandLine& line, const std::vector<std::string>& arguments, size_t& at) {
  const std::string& argument = arguments[at];
  const size_t equals = argument.find('=');
  const std::string name = argument.substr(0, equals);
  if (const SwitchSpec* entry = FindSwitch(name); entry != nullptr && equals == std::string::npos) {
    line.Overrides.push_back({entry->Field, entry->Value});
    line.GroupsUsed |= entry->Group;
    return {};
  }
  const OptionSpec* option = FindOption(name);
  if (option == nullptr) return "unbekannte Option '" + name + "'";
  line.GroupsUsed |= option->Group;
  if (!option->TakesValue) {
    if (equals != std::string::npos) return "Option '" + name + "' nimmt keinen Wert";
    return option->Set(line, {});
  }
  if (equals != std::string::npos) return option->Set(line, argument.substr(equals + 1));
  if (at + 1 >= arguments.size()) return "Option '" + name + "' braucht einen Wert";
  ++at;
  return option->Set(line, arguments[at]);
}

}  // namespace

std::optional<HexFormat> ParseFormatName(const std::string& text) {
  const std::string lower = Lower(text);
  for (const FormatName& entry : kFormatNames) {
    if (lower == entry.ShortName || lower == Lower(FindHexFormat(entry.Format)->Name)) return entry.Format;
  }
  if (lower.size() == 1 && lower[0] >= '1' && lower[0] <= '9') return HexFormatFromSetting(lower[0] - '0');
  return std::nullopt;
}

const char* FormatShortName(HexFormat format) {
  for (const FormatName& entry : kFormatNames) {
    if (entry.Format == format) return entry.ShortName;
  }
  return "";
}

std::optional<uint32_t> ParseByteCount(const std::string& text) {
  std::string_view digits(text);
  uint64_t unit = 1;
  if (!digits.empty() && (digits.back() == 'K' || digits.back() == 'k')) unit = 1024;
  if (!digits.empty() && (digits.back() == 'M' || digits.back() == 'm')) unit = uint64_t{1024} * 1024;
  if (unit != 1) digits.remove_suffix(1);
  const std::optional<uint64_t> count = DecimalOrHex(digits, kLargestImage);
  if (!count || *count == 0 || *count * unit > kLargestImage) return std::nullopt;
  return static_cast<uint32_t>(*count * unit);
}

std::optional<uint32_t> ParseChipAddress(const std::string& text) {
  const std::optional<uint64_t> address = DecimalOrHex(text, kLargestImage - 1);
  if (!address) return std::nullopt;
  return static_cast<uint32_t>(*address);
}

std::optional<uint32_t> ParsePortAddress(const std::string& text) {
  std::string_view digits(text);
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  const std::optional<uint64_t> address = WholeNumber(digits, 16, 0xFFFF);
  if (!address) return std::nullopt;
  return static_cast<uint32_t>(*address);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (size_t at = 0; at < arguments.size() && line.Error.empty(); ++at) {
    const std::string& argument = arguments[at];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      line.Error = TakeOption(line, arguments, at);
    } else if (line.Command.empty()) {
      line.Command = argument;
    } else {
      line.Arguments.push_back(argument);
    }
  }
  if (line.Error.empty() && !line.Directory.empty() && line.UserDirectory) {
    line.Error = "--dir und --user-dir schließen einander aus";
  }
  if (line.Error.empty() && line.MaxFailures && !line.Repeat) line.Error = "--max-failures gilt nur mit --repeat";
  return line;
}

}  // namespace zevode
