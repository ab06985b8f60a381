#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/HexFormat.h"
#include "session/Settings.h"

namespace zevode {

// The groups of options; each command accepts some of them.
enum OptionGroup : unsigned {
  kCommonOptions = 1u << 0,     // --dir, --user-dir, --quiet
  kHardwareOptions = 1u << 1,   // --port, --sim, --yes
  kFormatOption = 1u << 2,      // --format
  kSizeOption = 1u << 3,        // --size
  kProgramSwitches = 1u << 4,   // --erase, --verify, --protect, --page-write and their --no- forms
  kFFSaveSwitch = 1u << 5,      // --ff-save, --no-ff-save
  kIdCheckSwitch = 1u << 6,     // --id-check, --no-id-check
  kChipOption = 1u << 7,        // -p, --chip: the chip that is otherwise the first argument
  kLogOption = 1u << 8,         // --log
  kRepeatOptions = 1u << 9,     // --repeat, --max-failures
  kReportSwitch = 1u << 10,     // --report
  kFileOption = 1u << 11,       // --file
  kRangeOptions = 1u << 12,     // --from, --length
};

// A stored setting replaced for this run (KORVEX.INI itself is never written).
struct SettingOverride {
  int Settings::*Field;
  int Value;
};

// What the command line asks for. Options may stand before or after the
// command; "--" ends them. A value follows its option as the next argument
// or after '='.
struct CommandLine {
  std::string Command;
  std::vector<std::string> Arguments;  // after the command, in order
  std::string Chip;                    // -p, --chip; empty: none
  std::string Directory;               // --dir; empty: the current directory
  bool UserDirectory = false;          // --user-dir
  std::optional<uint32_t> Port;        // --port, hexadecimal
  bool Simulator = false;              // --sim
  bool Yes = false;                    // --yes
  bool Quiet = false;                  // --quiet
  std::optional<HexFormat> Format;     // --format
  std::optional<uint32_t> Size;        // --size
  std::string LogFile;                 // --log; empty: no log
  bool Repeat = false;                 // --repeat
  std::optional<uint32_t> MaxFailures;  // --max-failures
  bool Report = false;                 // --report
  std::string File;                    // --file
  std::optional<uint32_t> From;        // --from
  std::optional<uint32_t> Length;      // --length
  std::vector<SettingOverride> Overrides;
  bool Help = false;                   // -h, --help
  bool Version = false;                // --version
  unsigned GroupsUsed = 0;             // OptionGroup bits of the options given
  std::string Error;                   // why the line cannot be followed; empty when it can
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// A format by name (bin, intel8, intel32, mcs86, s1, s2, s3, mos, tek, the
// names of the format table, or the stored number 1..9), case-insensitive.
std::optional<HexFormat> ParseFormatName(const std::string& text);
// The short name that the help text and the messages use.
const char* FormatShortName(HexFormat format);

// A byte count: decimal, 0x hexadecimal, or with the suffix K (1024) or M
// (1048576). Nothing for 0, for text that is not such a number and for more
// than kLargestImage bytes.
inline constexpr uint32_t kLargestImage = 64u << 20;
std::optional<uint32_t> ParseByteCount(const std::string& text);

// A chip address: decimal, or hexadecimal after 0x; 0 included, below
// kLargestImage.
std::optional<uint32_t> ParseChipAddress(const std::string& text);

// A port address in hexadecimal, with or without 0x, as KORVEX.INI writes it.
std::optional<uint32_t> ParsePortAddress(const std::string& text);

}  // namespace zevode
