// --log FILE through the real zevode-cli: one whole CSV line per chip
// operation, its CRC-32 columns, and a log that survives Ctrl-C.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "CliFixture.h"

namespace zevode {

namespace {

const std::string kHeader =
    "Zeit,Befehl,Baustein,Datei,CRC32 Datei,CRC32 Baustein,Ergebnis,Status,Erster Unterschied\n";

// The log's lines after its header, each without its time stamp (which must
// be UTC in the documented form).
std::vector<std::string> LinesWithoutTime(const std::string& log) {
  std::vector<std::string> lines;
  EXPECT_EQ(log.rfind(kHeader, 0), 0u) << log;
  EXPECT_TRUE(log.empty() || log.back() == '\n') << log;
  const std::regex stamp("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z,");
  size_t start = kHeader.size();
  while (start < log.size()) {
    const size_t end = log.find('\n', start);
    const std::string line = log.substr(start, end - start);
    std::smatch found;
    EXPECT_TRUE(std::regex_search(line, found, stamp)) << line;
    lines.push_back(found.empty() ? line : line.substr(found.length()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// 64 bytes 0x00..0x3F: CRC-32 0x100ECE8C; the first half alone, the rest
// 0xFF: 0x19C46364; 64 x 0xFF: 0x0F6187BA.
std::string Counting(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}

TEST(CliLogTest, EachChipOperationAppendsOneLine) {
  const std::string full = Counting(64);
  struct Case {
    const char* name;
    std::string chipBefore;  // empty: an erased chip
    std::vector<std::string> arguments;
    int exitCode;
    std::string line;  // after the time stamp
  };
  const Case cases[] = {
      {"blank on an erased chip", "", {"blank", "TINY64"}, 0, "blank,TINY64,,,0F6187BA,OK,0,\n"},
      {"blank on a written chip",
       full,
       {"blank", "TINY64"},
       1,
       "blank,TINY64,,,,Fehler,1,\"Blank Check Fehler, Adresse 0, Byte 0xFF, Gelesen 0x00\"\n"},
      {"program and verify",
       "",
       {"program", "TINY64", "full.bin"},
       0,
       "program,TINY64,full.bin,100ECE8C,100ECE8C,OK,0,\n"},
      {"program without verify: the chip is not known",
       "",
       {"program", "TINY64", "full.bin", "--no-verify"},
       0,
       "program,TINY64,full.bin,100ECE8C,,OK,0,\n"},
      {"a file that covers half the chip",
       "",
       {"program", "TINY64", "half.bin"},
       0,
       "program,TINY64,half.bin,19C46364,,OK,0,\n"},
      {"verify with a difference",
       std::string(64, '\xFF'),
       {"verify", "-p", "TINY64", "a,b.bin"},
       1,
       "verify,TINY64,\"a,b.bin\",100ECE8C,,Fehler,1,\"Verifyfehler an Adresse 0x00000000, HEX-Zeile 00000000, "
       "Byte 0x00, Gelesen 0xFF\"\n"},
      {"read", full, {"read", "TINY64", "out.hex"}, 0, "read,TINY64,out.hex,100ECE8C,100ECE8C,OK,0,\n"},
      {"read of a blank chip", "", {"read", "TINY64", "out.bin"}, 6, "read,TINY64,out.bin,,0F6187BA,leer,6,\n"},
      {"declined", "", {"blank", "TINY64", "--no-yes-here"}, 5, "blank,TINY64,,,,abgebrochen,5,\n"},
      {"a chip not in the library", "", {"blank", "TINY46"}, 2, "blank,TINY46,,,,Aufruf falsch,2,\n"},
      {"a missing file", "", {"program", "TINY64", "missing.bin"}, 4, "program,TINY64,missing.bin,,,Dateifehler,4,\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    if (!c.chipBefore.empty()) f.SetChip(c.chipBefore);
    f.dir.Write("full.bin", full);
    f.dir.Write("a,b.bin", full);
    f.dir.Write("half.bin", full.substr(0, 32));
    f.dir.Write("log.csv", "");
    std::vector<std::string> arguments = c.arguments;
    // Declined: no --yes and no terminal.
    if (arguments.back() == "--no-yes-here") {
      arguments.pop_back();
    } else {
      arguments.push_back("--yes");
    }
    arguments.insert(arguments.end(), {"--log", "log.csv"});
    EXPECT_EQ(f.Run(arguments).ExitCode, c.exitCode);
    EXPECT_EQ(LinesWithoutTime(f.dir.Read("log.csv")), std::vector<std::string>{c.line.substr(0, c.line.size() - 1)});
  }
}

TEST(CliLogTest, TheLogIsAppendedToAndMustBeWritable) {
  CliFixture f;
  EXPECT_EQ(f.Run({"blank", "-y", "-q", "TINY64", "--log", "log.csv"}).ExitCode, 0);
  EXPECT_EQ(f.Run({"blank", "-y", "-q", "TINY64", "--log=log.csv"}).ExitCode, 0);
  EXPECT_EQ(LinesWithoutTime(f.dir.Read("log.csv")),
            (std::vector<std::string>{"blank,TINY64,,,0F6187BA,OK,0,", "blank,TINY64,,,0F6187BA,OK,0,"}));

  // A log that cannot be written stops the run before the chip is touched.
  f.SetChip(std::string(64, '\x11'));
  const CliResult result = f.Run({"blank", "-y", "TINY64", "--log", f.dir.Path()});
  EXPECT_EQ(result.ExitCode, 4);
  EXPECT_EQ(result.Err, "Fehler beim Öffnen der Datei\n\n" + f.dir.Path() + "\n\nZugriff verweigert\n");
  EXPECT_EQ(f.Chip(), std::string(64, '\x11'));
  // Only chip operations are logged.
  EXPECT_EQ(f.Run({"info", "TINY64", "--log", "log.csv"}).ExitCode, 2);
}

TEST(CliLogTest, CtrlCMidRunLeavesOnlyWholeLines) {
  CliFixture f;
  f.dir.Write("KORVEX.INI", SimulatorIni("", "real"));
  CliProcess run(f.dir, {"blank", "--yes", "AT29C040A", "--log", "log.csv"});
  // The header box's summary comes before the first byte is read.
  ASSERT_TRUE(run.WaitForErr("AT29C040A, EEPROM Leertest"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  run.Signal(SIGINT);
  const CliResult result = run.Finish();
  EXPECT_EQ(result.ExitCode, 5);
  EXPECT_EQ(LinesWithoutTime(f.dir.Read("log.csv")), std::vector<std::string>{"blank,AT29C040A,,,,abgebrochen,5,"});
}

}  // namespace

}  // namespace zevode
