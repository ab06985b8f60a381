// The format of a file that read and convert write, from its name when
// --format does not give one, through the real zevode-cli.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"

namespace zevode {

namespace {

// The stored format is Tektronix: a name that says nothing is written so.
std::string IniWithStoredFormat(int dataFormat) {
  return SimulatorIni() + "[ZEVode INI-Section]\nDataFormat=" + std::to_string(dataFormat) + "\n";
}

TEST(CliFormatTest, ReadTakesTheFormatFromTheName) {
  struct Case {
    std::string name;
    std::vector<std::string> extra;
    int stored;         // DataFormat in KORVEX.INI
    const char* label;  // of the header box's summary; nullptr when quiet
    std::string warning;
  };
  const Case cases[] = {
      {"dump.bin", {}, 9, "(BIN)", ""},
      {"DUMP.ROM", {}, 9, "(BIN)", ""},
      {"dump.img", {}, 9, "(BIN)", ""},
      {"dump.hex", {}, 9, "(Intel8HEX)", ""},
      {"dump.ihx", {}, 9, "(Intel8HEX)", ""},
      {"dump.hex", {}, 4, "(IntelMCS86-HEX)", ""},  // the stored Intel dialect
      {"dump.s19", {}, 9, "(Motorola Exorciser S1-HEX)", ""},
      {"dump.s28", {}, 9, "(Motorola Exormax S2-HEX)", ""},
      {"dump.s37", {}, 9, "(Motorola 32Bit S3-HEX)", ""},
      {"dump.srec", {}, 9, "(Motorola Exorciser S1-HEX)", ""},
      {"dump.mot", {}, 7, "(Motorola 32Bit S3-HEX)", ""},
      {"dump.mos", {}, 1, "(MOS Technology HEX)", ""},
      {"dump.tek", {}, 1, "(Tektronix HEX)", ""},
      {"dump.out", {}, 9, "(Tektronix HEX)", ""},
      {"dump", {}, 5, "(Motorola Exorciser S1-HEX)", ""},
      {"dump.bin",
       {"--format", "intel8"},
       1,
       "(Intel8HEX)",
       "Warnung: 'dump.bin' wird im Format intel8 geschrieben, die Endung '.bin' steht für bin.\n"},
      {"dump.s19",
       {"-f", "bin"},
       1,
       "(BIN)",
       "Warnung: 'dump.s19' wird im Format bin geschrieben, die Endung '.s19' steht für s1.\n"},
      {"dump.hex", {"-f", "intel32"}, 1, "(Intel32-HEX)", ""},
      {"dump.bin", {"-f", "intel8", "-q"}, 1, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " DataFormat=" + std::to_string(c.stored));
    CliFixture f;
    f.dir.Write("KORVEX.INI", IniWithStoredFormat(c.stored));
    std::vector<std::string> arguments = {"read", "-y", "--ff-save", "TINY64", c.name};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const CliResult result = f.Run(arguments);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, c.label == nullptr ? ""
                                             : c.warning + "TINY64, EEPROM auslesen " + c.label +
                                                   ", Anzahl Bytes: 64 (0x40)\n\nEEPROM gelesen\n" + c.name +
                                                   ": CRC-32 0x0F6187BA, Summe 0x3FC0\n");  // a blank chip, zlib.crc32
    EXPECT_TRUE(f.dir.Exists(c.name));
  }
}

// Where the name tells only the family, the image's size picks the dialect.
TEST(CliFormatTest, ConvertPicksTheDialectOfAFamilyThatHoldsTheImage) {
  struct Case {
    std::string name;
    const char* size;
    const char* format;  // the one the same file is written in when named
  };
  const Case cases[] = {
      {"out.hex", "64K", "intel8"}, {"out.hex", "65537", "intel32"}, {"out.srec", "64K", "s1"},
      {"out.mot", "128K", "s2"},    {"out.srec", "32M", "s3"},       {"out.bin", "1K", "bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.size);
    CliFixture f;
    f.dir.Write("KORVEX.INI", IniWithStoredFormat(9));
    f.dir.Write("in.bin", "\x12\x34\x56");
    CliResult result = f.Run({"convert", "in.bin", c.name, "--size", c.size, "--no-ff-save"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    result = f.Run({"convert", "in.bin", "named.out", "--size", c.size, "--no-ff-save", "--format", c.format});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(f.dir.Read(c.name), f.dir.Read("named.out"));
  }
}

}  // namespace

}  // namespace zevode
