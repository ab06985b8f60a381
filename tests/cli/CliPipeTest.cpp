// "-" as a file name through the real zevode-cli in shell pipelines: data
// from the standard input, a chip or a conversion to the standard output,
// and the clear refusal of a device or a pipe named as a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"

namespace zevode {

namespace {

// 64 bytes that no format writes by accident, the same every run.
std::string Telltale() {
  std::string bytes(64, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xC3 ^ (i * 37));
  return bytes;
}

const std::string kVerified = "Keine Fehler beim Prüfen !\n";

TEST(CliPipeTest, ProgramFromAPipeAndReadToAPipe) {
  struct Case {
    const char* format;
    const char* label;  // in the header box's summary
  };
  const Case cases[] = {
      {"bin", "(BIN)"},
      {"intel8", "(Intel 8 Hex)"},
      {"s1", "(Motorola S1 Exorcisor Hex)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    CliFixture f;
    f.dir.Write("telltale.bin", Telltale());
    ASSERT_EQ(f.Run({"convert", "telltale.bin", "data.file", "--format", c.format}).ExitCode, 0);

    CliResult result = f.Run({"-y", "program", "TINY64", "-"}, f.dir.Read("data.file"));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, std::string("TINY64, EEPROM programmieren ") + c.label +
                              ", Anzahl Bytes: 64 (0x40), Höchste Adresse: 63 (0x3F), "
                              "CRC-32 0x527DF4B9, Summe 0x2160\n" + kVerified);  // zlib.crc32 of Telltale()
    EXPECT_EQ(f.Chip(), Telltale());

    // A real pipe on both sides: the data through cat, the chip back through cat.
    f.SetChip(std::string(64, '\xFF'));
    result = RunCliPipeline(f.dir,
                            "cat data.file | \"$CLI\" -y -q program TINY64 - && \"$CLI\" -y -q read TINY64 - "
                            "--format " +
                                std::string(c.format) + " --ff-save | cat");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(f.Chip(), Telltale());
    EXPECT_EQ(result.Out, f.dir.Read("data.file"));

    // convert from the standard input to the standard output.
    result = RunCliPipeline(f.dir, "\"$CLI\" convert - - --format bin <data.file");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out, Telltale());
  }
}

TEST(CliPipeTest, WhatCannotBeReadOrSentIsToldClearly) {
  const std::string notRegular =
      "ist keine gewöhnliche Datei (ein Gerät oder eine Pipe)\nund wird nicht gelesen.\n\n"
      "Für die Standardeingabe '-' angeben.\n";
  const std::string blankRead =
      "TINY64, EEPROM auslesen (BIN), Anzahl Bytes: 64 (0x40)\nDer Baustein enthält nur Leerzellen !!\n\n"
      "Speichervorgang abgebrochen.\n\nWenn eine Leerzellen-Datei geschrieben werden\nsoll, ** Leerzellen "
      "speichern ** aktivieren !\n";
  struct Case {
    const char* name;
    std::string script;
    int exitCode;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"a device", "\"$CLI\" -y verify TINY64 /dev/null", 4, "", "'/dev/null' " + notRegular},
      {"the standard input by its device name", "cat telltale.bin | \"$CLI\" -y program TINY64 /dev/stdin", 4, "",
       "'/dev/stdin' " + notRegular},
      {"a named pipe", "mkfifo fifo && \"$CLI\" convert fifo out.bin", 4, "", "'fifo' " + notRegular},
      {"an empty standard input", "\"$CLI\" -y program TINY64 - </dev/null", 4, "",
       "Dateilänge ist NULL !\n\nDie Datei enthält keine Daten !\n"},
      // Nothing saved, nothing sent: the pipe stays empty.
      {"a blank chip read to a pipe", "{ \"$CLI\" -y read TINY64 - --format bin; echo \"exit $?\" >&2; } | cat", 0, "",
       blankRead + "exit 6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    f.dir.Write("telltale.bin", Telltale());
    const CliResult result = RunCliPipeline(f.dir, c.script);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Out, c.out);
    EXPECT_EQ(result.Err, c.err);
    EXPECT_FALSE(f.dir.Exists("-"));
    EXPECT_EQ(f.dir.Exists("sim-chip.bin") ? f.Chip() : std::string(64, '\xFF'), std::string(64, '\xFF'));
  }
}

}  // namespace

}  // namespace zevode
