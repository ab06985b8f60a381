// program --repeat through the real zevode-cli: a series of chips driven by
// lines of the standard input, its counts, summary, exit status and log.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "link/Exchange.h"

namespace zevode {

namespace {

// The question between two chips; the line end follows the answer.
const std::string kQuestion = "Nächsten Baustein einsetzen, dann Enter (Ende: q): ";
const std::string kPrompt = kQuestion + "\n";
// The file is Counting(): zlib.crc32 and the byte sum of 0..63.
const std::string kProgrammed =
    "TINY64, EEPROM programmieren (BIN), Anzahl Bytes: 64 (0x40), Höchste Adresse: 63 (0x3F), "
    "CRC-32 0x100ECE8C, Summe 0x07E0\n";
const std::string kVerified = "Keine Fehler beim Prüfen !\n";
const std::string kBlank(64, '\xFF');

std::string Counting() {
  std::string bytes(64, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}

// The log without its time stamps.
std::string LogWithoutTimes(const std::string& log) {
  return std::regex_replace(log, std::regex("\\n\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z,"), "\n");
}

const std::string kHeader =
    "Zeit,Befehl,Baustein,Datei,CRC32 Datei,CRC32 Baustein,Ergebnis,Status,Erster Unterschied\n";
const std::string kGoodLine = "program,TINY64,data.bin,100ECE8C,100ECE8C,OK,0,\n";

TEST(CliRepeatTest, ThreeChipsWithAFaultyOneBetween) {
  CliFixture f;
  f.dir.Write("data.bin", Counting());
  CliProcess run(f.dir, {"program", "TINY64", "data.bin", "--repeat", "--yes", "--log", "log.csv"}, "",
                 CliProcess::Output::kFiles, CliProcess::Input::kPipe);
  ASSERT_TRUE(run.WaitForErr(kQuestion, 1)) << run.ErrSoFar();
  EXPECT_EQ(f.Chip(), Counting());
  // The second chip in the socket has a cell whose bit 4 reads 0: its write never completes.
  f.SetChip(kBlank);
  f.dir.Write("KORVEX.INI", SimulatorIni("Fault=stuck-bit=10:10\n"));
  run.Send("\n");
  ASSERT_TRUE(run.WaitForErr(kQuestion, 2)) << run.ErrSoFar();
  f.SetChip(kBlank);
  f.dir.Write("KORVEX.INI", SimulatorIni());
  run.Send("\n");
  ASSERT_TRUE(run.WaitForErr(kQuestion, 3)) << run.ErrSoFar();
  run.Send("q\n");
  const CliResult result = run.Finish();

  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, kProgrammed + kVerified + "Baustein 1: gut (gut: 1, fehlerhaft: 0)\n" + kPrompt + kProgrammed +
                            "Maximale Programmierzeit überschritten \nan Adresse 0x000010\n\nEventuell PAGEWRITE und "
                            "SCHREIBSCHUTZ\ndeaktivieren und noch einmal versuchen !!\nProgrammierung abgebrochen !\n" +
                            "Baustein 2: fehlerhaft (gut: 1, fehlerhaft: 1)\n" + kPrompt + kProgrammed + kVerified +
                            "Baustein 3: gut (gut: 2, fehlerhaft: 1)\n" + kPrompt +
                            "Serie beendet: 3 Bausteine, 2 gut, 1 fehlerhaft.\n");
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(f.Chip(), Counting());
  EXPECT_EQ(LogWithoutTimes(f.dir.Read("log.csv")),
            kHeader + kGoodLine +
                "program,TINY64,data.bin,100ECE8C,,Fehler,1,\"Maximale Programmierzeit überschritten, an "
                "Adresse 0x000010, Eventuell PAGEWRITE und SCHREIBSCHUTZ, deaktivieren und noch "
                "einmal versuchen !!\"\n" +
                kGoodLine);
}

TEST(CliRepeatTest, WhatEndsASeries) {
  const std::string good = kProgrammed + kVerified;
  const std::string stuck = kProgrammed +
                            "Maximale Programmierzeit überschritten \nan Adresse 0x000010\n\nEventuell PAGEWRITE und "
                            "SCHREIBSCHUTZ\ndeaktivieren und noch einmal versuchen !!\nProgrammierung abgebrochen !\n";
  const std::string faultLine =
      "program,TINY64,data.bin,100ECE8C,,Fehler,1,\"Maximale Programmierzeit überschritten, an Adresse 0x000010, "
      "Eventuell PAGEWRITE und SCHREIBSCHUTZ, deaktivieren und noch einmal versuchen !!\"\n";
  const std::string usage = "Aufruf: zevode-cli [OPTIONEN] BEFEHL [ARGUMENTE]\nMehr mit: zevode-cli --help\n";
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::string ini;
    std::string input;
    int exitCode;
    std::string err;
    bool chipTouched;
    std::string log;  // after its header
  };
  const Case cases[] = {
      {"the end of the input",
       {"-y"},
       SimulatorIni(),
       "",
       0,
       good + "Baustein 1: gut (gut: 1, fehlerhaft: 0)\n" + kPrompt +
           "Serie beendet: 1 Bausteine, 1 gut, 0 fehlerhaft.\n",
       true,
       kGoodLine},
      {"an answer that is not known is asked again",
       {"-y", "-q"},
       SimulatorIni(),
       "weiter\nQ\n",
       0,
       kPrompt + "Bitte Enter (nächster Baustein) oder q (Ende) eingeben.\n" + kPrompt +
           "Serie beendet: 1 Bausteine, 1 gut, 0 fehlerhaft.\n",
       true,
       kGoodLine},
      {"the most failures",
       {"-y", "--max-failures", "2"},
       SimulatorIni("Fault=stuck-bit=10:10\n"),
       "\n\n\n",
       1,
       stuck + "Baustein 1: fehlerhaft (gut: 0, fehlerhaft: 1)\n" + kPrompt + stuck +
           "Baustein 2: fehlerhaft (gut: 0, fehlerhaft: 2)\n"
           "2 fehlerhafte Bausteine: die Serie endet (--max-failures 2).\n"
           "Serie beendet: 2 Bausteine, 0 gut, 2 fehlerhaft.\n",
       true,
       faultLine + faultLine},
      {"no programmer",
       {"-y"},
       SimulatorIni("Fault=unplugged\n"),
       "\n",
       3,
       std::string(kTimeOutMessage) + "\nSerie beendet: 0 Bausteine, 0 gut, 0 fehlerhaft.\n",
       false,
       "program,TINY64,data.bin,100ECE8C,,kein Brenner,3,\n"},
      {"the first question declined",
       {},
       SimulatorIni(),
       "\n",
       5,
       kProgrammed +
       "Keine Frage ohne Terminal: Abbrechen (--yes antwortet OK).\n"
       "Serie beendet: 0 Bausteine, 0 gut, 0 fehlerhaft.\n",
       false,
       "program,TINY64,data.bin,100ECE8C,,abgebrochen,5,\n"},
      {"a file that does not fit is told once, before any chip",
       {"-y", "--file=big.bin"},
       SimulatorIni(),
       "\n",
       4,
       "Zuviele Daten für diesen Baustein !\n",
       false,
       "program,TINY64,big.bin,,,Dateifehler,4,\n"},
      {"the standard input cannot be the file",
       {"-y", "--file=-"},
       SimulatorIni(),
       "\n",
       2,
       "--repeat liest die Antworten von der Standardeingabe:\ndie Datei kann nicht '-' sein.\n",
       false,
       "program,TINY64,-,,,Aufruf falsch,2,\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    f.dir.Write("KORVEX.INI", c.ini);
    f.dir.Write("data.bin", Counting());
    f.dir.Write("big.bin", Counting() + "!");
    std::vector<std::string> arguments = {"program", "TINY64", "data.bin", "--repeat"};
    for (const std::string& option : c.extra) {
      if (option.rfind("--file=", 0) == 0) {
        arguments[2] = option.substr(7);
      } else {
        arguments.push_back(option);
      }
    }
    arguments.insert(arguments.end(), {"--log", "log.csv"});
    const CliResult result = f.Run(arguments, c.input);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, c.err);
    EXPECT_EQ(f.dir.Exists("sim-chip.bin"), c.chipTouched);
    // One line per chip, or the run's one line when it ended before the first.
    EXPECT_EQ(LogWithoutTimes(f.dir.Read("log.csv")), kHeader + c.log);
  }
  CliFixture f;
  const CliResult result = f.Run({"program", "TINY64", "data.bin", "--max-failures", "1"});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.Err, "zevode-cli: --max-failures gilt nur mit --repeat\n" + usage);
}

}  // namespace

}  // namespace zevode
