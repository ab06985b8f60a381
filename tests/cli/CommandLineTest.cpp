#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevode {

namespace {

TEST(CommandLineTest, OptionsBeforeAndAfterTheCommand) {
  struct Case {
    std::vector<std::string> arguments;
    std::string command;
    std::vector<std::string> positional;
    std::string error;
  };
  const Case cases[] = {
      {{"blank", "AT28C256"}, "blank", {"AT28C256"}, ""},
      {{"--yes", "blank", "AT28C256", "-q"}, "blank", {"AT28C256"}, ""},
      {{"convert", "in.hex", "out.s19", "--format=s1", "--size", "32K"}, "convert", {"in.hex", "out.s19"}, ""},
      // "--" ends the options: a file may begin with a dash.
      {{"verify", "AT28C256", "--", "-odd.bin"}, "verify", {"AT28C256", "-odd.bin"}, ""},
      {{"verify", "AT28C256", "-"}, "verify", {"AT28C256", "-"}, ""},
      {{"blank", "--yes=1"}, "blank", {}, "Option '--yes' nimmt keinen Wert"},
      {{"--dir"}, "", {}, "Option '--dir' braucht einen Wert"},
      {{"--dir="}, "", {}, "--dir braucht ein Verzeichnis"},
      {{"-x"}, "", {}, "unbekannte Option '-x'"},
      {{"--erase=1"}, "", {}, "unbekannte Option '--erase'"},
      {{"--user-dir", "list"}, "list", {}, ""},
      {{"--user-dir", "list", "--dir", "w"}, "", {}, "--dir und --user-dir schließen einander aus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Error, c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(line.Command, c.command);
    EXPECT_EQ(line.Arguments, c.positional);
  }
}

TEST(CommandLineTest, ValuesAndSwitches) {
  const CommandLine line = ParseCommandLine({"program", "--dir", "/tmp/w", "--port", "0x278", "--sim", "-y", "--quiet",
                                             "--no-erase", "--verify", "--no-protect", "--page-write",
                                             "--no-page-write", "-f", "intel32", "--size", "0x8000", "X", "F"});
  EXPECT_EQ(line.Error, "");
  EXPECT_EQ(line.Directory, "/tmp/w");
  EXPECT_EQ(line.Port, 0x278u);
  EXPECT_TRUE(line.Simulator);
  EXPECT_TRUE(line.Yes);
  EXPECT_TRUE(line.Quiet);
  EXPECT_EQ(line.Format, HexFormat::Intel32);
  EXPECT_EQ(line.Size, 0x8000u);
  // Applied in order, so the last of a pair wins.
  Settings settings;
  settings.Erase = settings.Verify = settings.WriteProtection = settings.PageWrite = 7;
  for (const SettingOverride& entry : line.Overrides) settings.*entry.Field = entry.Value;
  EXPECT_EQ(settings.Erase, 0);
  EXPECT_EQ(settings.Verify, 1);
  EXPECT_EQ(settings.WriteProtection, 0);
  EXPECT_EQ(settings.PageWrite, 0);
  EXPECT_EQ(line.GroupsUsed,
            unsigned{kCommonOptions | kHardwareOptions | kProgramSwitches | kFormatOption | kSizeOption});
}

TEST(CommandLineTest, FormatNames) {
  struct Case {
    const char* text;
    std::optional<HexFormat> format;
  };
  const Case cases[] = {
      {"bin", HexFormat::Binary},         {"Binary", HexFormat::Binary},        {"1", HexFormat::Binary},
      {"intel8", HexFormat::Intel8},      {"INTEL32", HexFormat::Intel32},      {"mcs86", HexFormat::IntelMCS86},
      {"IntelMCS86", HexFormat::IntelMCS86}, {"s1", HexFormat::MotorolaS1},   {"MotorolaS2", HexFormat::MotorolaS2},
      {"s3", HexFormat::MotorolaS3},      {"mos", HexFormat::MosTechnology},    {"tek", HexFormat::Tektronix},
      {"9", HexFormat::Tektronix},        {"0", std::nullopt},                   {"10", std::nullopt},
      {"hex", std::nullopt},              {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseFormatName(c.text), c.format);
  }
  for (const HexFormatInfo& info : HexFormats()) EXPECT_EQ(ParseFormatName(FormatShortName(info.Format)), info.Format);
}

TEST(CommandLineTest, ByteCountsAndPortAddresses) {
  struct Count {
    const char* text;
    std::optional<uint32_t> value;
  };
  const Count counts[] = {
      {"64", 64u},          {"0x40", 64u},       {"0X8000", 0x8000u}, {"512K", 524288u}, {"512k", 524288u},
      {"1M", 1048576u},     {"64M", 64u << 20},  {"65M", std::nullopt}, {"67108865", std::nullopt},
      {"0", std::nullopt},  {"", std::nullopt},  {"K", std::nullopt}, {"12a", std::nullopt}, {"-1", std::nullopt},
      {"0x", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const Count& c : counts) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseByteCount(c.text), c.value);
  }
  struct Port {
    const char* text;
    std::optional<uint32_t> value;
  };
  const Port ports[] = {
      {"378", 0x378u}, {"0x3BC", 0x3BCu}, {"d010", 0xD010u}, {"10000", std::nullopt}, {"37g", std::nullopt},
      {"", std::nullopt},
  };
  for (const Port& p : ports) {
    SCOPED_TRACE(p.text);
    EXPECT_EQ(ParsePortAddress(p.text), p.value);
  }
}

}  // namespace

}  // namespace zevode
