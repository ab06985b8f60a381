// The real zevode-cli against the simulated box: exit statuses, the exact
// notices on stderr, the output on stdout and the chip's bytes afterwards.

#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "CliFixture.h"
#include "cli/CancelSignal.h"
#include "cli/Cli.h"
#include "link/Exchange.h"
#include "platform/WindowMarker.h"
#include "support/ChildProcess.h"

namespace zevode {

namespace {

const std::string kUsageTail = "Aufruf: zevode-cli [OPTIONEN] BEFEHL [ARGUMENTE]\nMehr mit: zevode-cli --help\n";
const std::string kTimeOutNotice = std::string(kTimeOutMessage) + "\n";
const std::string kDeclined = "Keine Frage ohne Terminal: Abbrechen (--yes antwortet OK).\n";

std::string Cells(size_t size, char fill) { return std::string(size, fill); }

std::string WithByte(std::string bytes, size_t address, char value) {
  bytes[address] = value;
  return bytes;
}

TEST(CliEndToEndTest, UsageErrorsEndBeforeAnythingIsTouched) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;  // without the usage lines that follow a problem of the line
    bool usageLines;
  };
  const Case cases[] = {
      {{}, "zevode-cli: kein Befehl\n", true},
      {{"burn", "TINY64"}, "zevode-cli: unbekannter Befehl 'burn'\n", true},
      {{"blank", "--force", "TINY64"}, "zevode-cli: unbekannte Option '--force'\n", true},
      {{"blank"}, "zevode-cli: zu wenige Argumente für 'blank'\n", true},
      {{"blank", "TINY64", "extra"}, "zevode-cli: zu viele Argumente für 'blank'\n", true},
      {{"verify", "TINY64", ""}, "zevode-cli: leeres Argument\n", true},
      {{"info", "--size", "64", "TINY64"}, "zevode-cli: Option passt nicht zu 'info'\n", true},
      {{"blank", "--erase", "TINY64"}, "zevode-cli: Option passt nicht zu 'blank'\n", true},
      {{"convert", "a", "b", "--format", "srec"}, "zevode-cli: unbekanntes Format 'srec'\n", true},
      {{"convert", "a", "b", "--size", "0"}, "zevode-cli: --size braucht eine Größe von 1 Byte bis 64M, nicht '0'\n",
       true},
      {{"convert", "a", "b", "--size"}, "zevode-cli: Option '--size' braucht einen Wert\n", true},
      {{"detect", "--port", "xyz"}, "zevode-cli: --port braucht eine hexadezimale Adresse wie 378\n", true},
      {{"--dir", "missing", "list"}, "zevode-cli: kein Verzeichnis: 'missing'\n", true},
      {{"blank", "--yes", "AT28C256"}, "Baustein 'AT28C256' steht nicht in der Bibliothek.\n", false},
      {{"blank", "--yes", "TINY46"},
       "Baustein 'TINY46' steht nicht in der Bibliothek.\nÄhnliche Namen: TINY64\n", false},
      {{"info", "TWIN"}, "Baustein 'TWIN' gibt es mehrfach: Test/TWIN, Other/TWIN\nBitte als HERSTELLER/NAME angeben.\n",
       false},
      // Only what the lists show can be named: a disabled manufacturer's chip is not there.
      {{"info", "SECRET"}, "Baustein 'SECRET' steht nicht in der Bibliothek.\n", false},
      {{"list", "Acme"}, "Hersteller 'Acme' steht nicht in der Bibliothek.\n", false},
      {{"blank", "--yes", "--port", "100", "TINY64"}, "Portadresse 0x100 kann nicht stimmen !\n", false},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    CliFixture f;
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.Err, c.err + (c.usageLines ? kUsageTail : ""));
    EXPECT_EQ(result.Out, "");
    EXPECT_FALSE(f.dir.Exists("sim-chip.bin"));  // no chip was ever powered
  }
}

// stdout on a full disk: what was listed did not arrive, so the run fails.
TEST(CliEndToEndTest, OutputThatCannotBeWrittenIsAFileError) {
  CliFixture cli;
  const std::string failed = "zevode-cli: Ausgabe nicht geschrieben: Kein Platz mehr auf dem Gerät\n";
  // The library's broken line shows its notice as the lists do.
  const std::string broken =
      "BROKEN\n\nUnbekannte Gehäuseform\n\n in '" + cli.dir.File("EEP_LIST.CSV") + "' Datei\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, failed},
      {{"--version"}, failed},
      {{"--dir", cli.dir.Path(), "list"}, broken + failed},
      {{"--dir", cli.dir.Path(), "info", "TINY64"}, failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    std::FILE* full = std::fopen("/dev/full", "w");
    std::FILE* err = std::tmpfile();
    std::FILE* in = std::fopen("/dev/null", "r");
    ASSERT_TRUE(full != nullptr && err != nullptr && in != nullptr);
    EXPECT_EQ(RunCli(c.arguments, Terminal{}, full, err, in), 4);
    std::rewind(err);
    std::string written;
    for (int ch = std::getc(err); ch != EOF; ch = std::getc(err)) written.push_back(static_cast<char>(ch));
    EXPECT_EQ(written, c.err);
    (void)std::fclose(full);
    (void)std::fclose(err);
    (void)std::fclose(in);
  }
}

// A terminal whose line discipline turns Ctrl-C into SIGINT while the
// console waits for an answer: the read is interrupted.
ssize_t InterruptedRead(void*, char*, size_t) {
  (void)::raise(SIGINT);
  errno = EINTR;
  return -1;
}

// Ctrl-C ends a run as cancelled wherever it comes: at a question, or in a
// conversion. Each run is a child that catches the signals as the program
// does, so the flag it leaves stays out of the other tests.
TEST(CliEndToEndTest, CtrlCAtAQuestionOrInAConversionIsACancelledRun) {
  CliFixture cli;
  cli.SetChip(WithByte(Cells(64, '\xFF'), 5, '\x00'));
  cli.dir.Write("in.hex", ":0400100012345678D8\n:00000001FF\n");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"the difference box of a blank check", {"--dir", cli.dir.Path(), "--yes", "blank", "TINY64"}},
      {"convert", {"convert", cli.dir.File("in.hex"), cli.dir.File("out.bin"), "--format", "bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int exitCode = RunInChild(ChildLimits{}, [&] {
      CatchCancelSignals();
      std::FILE* out = std::tmpfile();
      std::FILE* err = std::tmpfile();
      std::FILE* in = fopencookie(nullptr, "r", cookie_io_functions_t{InterruptedRead, nullptr, nullptr, nullptr});
      // At a question Ctrl-C comes while the console reads; elsewhere before
      // the work is done.
      if (c.arguments[0] == "convert") (void)::raise(SIGINT);
      return RunCli(c.arguments, Terminal{true, false}, out, err, in);
    });
    EXPECT_EQ(exitCode, 5);
  }
  EXPECT_FALSE(cli.dir.Exists("out.bin"));
}

TEST(CliEndToEndTest, ChipCommandsOnTheSimulatedBox) {
  const std::string blankChip = Cells(64, '\xFF');
  const std::string written = Cells(64, '\xCC');
  const std::string verifyLine = "TINY64, EEPROM prüfen (BIN), Anzahl Bytes: 64 (0x40), Höchste Adresse: 63 (0x3F), ";
  // The file's checksums, as zlib.crc32 and a byte sum give them.
  const std::string verifySummary = verifyLine + "CRC-32 0xCC9D1AEC, Summe 0x3300\n";
  const std::string changedSummary = verifyLine + "CRC-32 0x9115B666, Summe 0x3234\n";
  const std::string checksumNotice = "Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x00C0\nBerechnet 0x0030\n";
  struct Case {
    const char* name;
    std::string chipBefore;  // empty: no image yet, an erased chip
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
    std::string chipAfter;  // empty: no image written (never powered, or its cells never changed)
  };
  const Case cases[] = {
      {"blank on an erased chip", "", {"blank", "--yes", "TINY64"}, 0, std::string(kTinyBlankSummary) + "Baustein ist leer\n",
       ""},
      {"blank on a written chip", written, {"blank", "--yes", "TINY64"}, 1,
       std::string(kTinyBlankSummary) + "Blank Check Fehler\nAdresse 0\nByte 0xFF\nGelesen 0xCC\n", written},
      {"blank, written only at the end", WithByte(blankChip, 63, '\x7E'), {"blank", "-y", "TINY64"}, 1,
       std::string(kTinyBlankSummary) + "Blank Check Fehler\nAdresse 63\nByte 0xFF\nGelesen 0x7E\n",
       WithByte(blankChip, 63, '\x7E')},
      {"quiet leaves out the summary and the success", "", {"-q", "-y", "blank", "TINY64"}, 0, "", ""},
      {"no terminal and no --yes: Cancel", written, {"blank", "TINY64"}, 5, std::string(kTinyBlankSummary) + kDeclined,
       written},
      {"verify agrees", written, {"verify", "--yes", "TINY64", "same.bin"}, 0,
       verifySummary + "Keine Fehler beim Prüfen !\n", written},
      {"verify with one changed byte", written, {"verify", "--yes", "TINY64", "changed.bin"}, 1,
       changedSummary + "Verifyfehler an Adresse 0x00000021\nHEX-Zeile 00000000\nByte 0x00\nGelesen 0xCC\n", written},
      {"verify declined", written, {"verify", "TINY64", "changed.bin"}, 5, changedSummary + kDeclined, written},
      {"verify of a missing file", written, {"verify", "--yes", "TINY64", "missing.bin"}, 4,
       "Fehler beim Öffnen der Datei\n\nmissing.bin\n\nDatei oder Verzeichnis existiert nicht\n", written},
      // The counting pass shows the record's fault, the comparison shows it again and gives up.
      {"verify of a HEX file with a bad checksum", written, {"verify", "--yes", "TINY64", "bad.hex"}, 4,
       checksumNotice +
           "TINY64, EEPROM prüfen (Intel 8 Hex), Anzahl Bytes: 16 (0x10), Höchste Adresse: 15 (0xF)\n" +
           checksumNotice + "Fehler beim Lesen der Hex-Datei !\n",
       written},
      {"a chip named with its manufacturer", "", {"blank", "--yes", "Other/TWIN"}, 0,
       "TWIN, EEPROM Leertest, Anzahl Bytes: 64 (0x40)\nBaustein ist leer\n", ""},
      {"a chip named in other case", "", {"blank", "--yes", "tiny64"}, 0,
       std::string(kTinyBlankSummary) + "Baustein ist leer\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    if (!c.chipBefore.empty()) f.SetChip(c.chipBefore);
    f.dir.Write("same.bin", written);
    f.dir.Write("changed.bin", WithByte(written, 0x21, '\0'));
    f.dir.Write("bad.hex", ":10000000CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC0\r\n:00000001FF\r\n");
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, c.err);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(f.dir.Exists("sim-chip.bin") ? f.Chip() : "", c.chipAfter);
  }
}

TEST(CliEndToEndTest, AProgrammerThatDoesNotAnswerIsOneTimeOutNoticeAndExitThree) {
  struct Case {
    std::vector<std::string> arguments;
    std::string ini;
    std::string err;
  };
  const Case cases[] = {
      {{"detect"}, SimulatorIni("Fault=unplugged\n"), kTimeOutNotice},
      {{"blank", "--yes", "TINY64"}, SimulatorIni("Fault=unplugged\n"), kTimeOutNotice},
      {{"verify", "--yes", "TINY64", "same.bin"}, SimulatorIni("Fault=unplugged\n"), kTimeOutNotice},
      // The box listens at 378; the PC looks at 278.
      {{"detect", "--port", "278"}, SimulatorIni(), kTimeOutNotice},
      // Another device on the port: it answers, but not as the programmer.
      {{"detect"}, SimulatorIni("Fault=no-loopback\n"), "Kann Hardware nicht finden !\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.ini);
    CliFixture f;
    f.dir.Write("KORVEX.INI", c.ini);
    f.dir.Write("same.bin", Cells(64, '\xCC'));
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_EQ(result.Err, c.err);
    EXPECT_EQ(result.Out, "");
  }
}

// While a window or another run drives the box (its box marker is held),
// the command line does not touch the port, and says why. A simulated box is
// known by its chip image, a real port by its address alone: a marker held
// in another session (another XDG_RUNTIME_DIR) counts, a simulated box of
// another directory does not.
TEST(CliEndToEndTest, ABusyBoxKeepsTheCommandLineOffThePort) {
  const std::string busy = "Der Brenner ist belegt: ein anderes ZEVode arbeitet gerade mit ihm !\n";
  struct Case {
    const char* name;
    bool simulated;
    bool sameDirectory;  // the held marker is for the box of this run's directory
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {"simulated box of this directory", true, true, 3, busy},
      {"simulated box of another directory", true, false, 1, ""},
      {"real port at the same address", false, true, 3, busy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    TempDir other;
    f.dir.Write("KORVEX.INI", c.simulated ? SimulatorIni() : "[Hardware]\nMessageBeap=0\n");
    const std::string image = Cells(64, '\x5A');
    f.dir.Write("sim-chip.bin", image);
    const std::string held = c.simulated ? "sim:" + (c.sameDirectory ? f.dir : other).File("sim-chip.bin") : "port:0x378";
    WindowMarker holder;
    ASSERT_TRUE(holder.HoldBox(held));
    const CliResult result = f.Run({"blank", "--yes", "TINY64"});
    EXPECT_EQ(result.ExitCode, c.exitCode);
    if (c.exitCode == 3) {
      EXPECT_EQ(result.Err, c.err);
    } else {
      EXPECT_EQ(result.Err.find(busy), std::string::npos) << result.Err;
    }
    EXPECT_EQ(f.dir.Read("sim-chip.bin"), image);
    holder.Release();
    if (c.simulated && c.sameDirectory) {
      EXPECT_EQ(f.Run({"blank", "--yes", "TINY64"}).ExitCode, 1);  // free again: the written chip is not blank
    }
  }
}

TEST(CliEndToEndTest, SettingsComeFromTheWorkingDirectoryAndAreNeverWritten) {
  CliFixture f;
  const std::string disabled = "[Simulator]\nEnabled=0\nSpeed=fast\n[Hardware]\nMessageBeap=0\nSearchHardware=9\n";
  f.dir.Write("KORVEX.INI", disabled);
  // --sim puts the simulated box behind the port whatever the file says.
  CliResult result = f.Run({"detect", "--sim"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out, "Brenner gefunden an Port 0x378\n");
  EXPECT_EQ(result.Err, "");
  // --port takes the address for the run; the box is told its own in [Simulator].
  f.dir.Write("KORVEX.INI", SimulatorIni("Port=278\n"));
  result = f.Run({"detect", "--port", "0x278"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out, "Brenner gefunden an Port 0x278\n");
  // --dir: another directory's settings and library.
  TempDir other;
  other.Write("EEP_LIST.CSV", ":Else;Y\nELSEWHERE;DIP28;0;5000;1000;0;64;1;0;0;Y\n");
  result = f.Run({"--dir", other.Path(), "list"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out, "Else\n  ELSEWHERE\n");
  EXPECT_FALSE(other.Exists("KORVEX.INI"));
  // Not one run rewrote the settings (the last one is still in place, byte for byte).
  EXPECT_EQ(f.dir.Read("KORVEX.INI"), SimulatorIni("Port=278\n"));
}

TEST(CliEndToEndTest, ListAndInfoShowTheLibraryAsTheWindowDoes) {
  CliFixture f;
  const std::string brokenNotice =
      "BROKEN\n\nUnbekannte Gehäuseform\n\n in '" + f.dir.File("EEP_LIST.CSV") + "' Datei\n";
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"list"}, 0, "Test\n  TINY64\n  TWIN\nOther\n  TWIN\n  AT29C040A\n", brokenNotice},
      {{"list", "other"}, 0, "TWIN\nAT29C040A\n", ""},
      {{"list", "Test"}, 0, "TINY64\nTWIN\n", brokenNotice},
      {{"info", "Other/AT29C040A"}, 0,
       "*** AT29C040A ***\n\nPackage: DIP32\nVccCode: 0x64 => 5000 mV\nVppCode: 0x00 => 0 mV\n"
       "Programtime: 10000 us\nErasetime: 20000 us\nMemorySize: 524288 (0x80000) Byte\n"
       "Pagesize: 256 (0x100) Byte\nProtection: 3, 3\nKennung: 1F A4 (Atmel)\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Out, c.out);
    EXPECT_EQ(result.Err, c.err);
  }
  f.dir.Write("EEP_LIST.CSV", ":Empty;Y\n");
  CliResult result = f.Run({"list", "Empty"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "Keine Bausteine\n");
  (void)std::remove(f.dir.File("EEP_LIST.CSV").c_str());
  result = f.Run({"info", "TINY64"});
  EXPECT_EQ(result.ExitCode, 4);
  EXPECT_EQ(result.Err, "Kann Bauteilbibliothek nicht öffnen !\n");
}

TEST(CliEndToEndTest, CtrlCDuringALongRunCancelsItAndPowersTheSocketDown) {
  CliFixture f;
  // Paced like a real port: programming 512 KB takes many seconds.
  f.dir.Write("KORVEX.INI", SimulatorIni("", "real"));
  // No erased byte in the file: each programmed cell differs from an erased one.
  std::string data(524288, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
  f.dir.Write("data.bin", data);
  CliProcess run(f.dir, {"program", "--yes", "--no-erase", "--no-verify", "AT29C040A", "data.bin"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (run.ErrSoFar().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  run.Signal(SIGINT);
  const CliResult result = run.Finish();
  EXPECT_EQ(result.ExitCode, 5);
  EXPECT_EQ(result.Err,
            "AT29C040A, EEPROM programmieren (BIN), Anzahl Bytes: 524288 (0x80000), Höchste Adresse: 524287 "
            "(0x7FFFF), CRC-32 0x19E7C6E1, Summe 0xEC14\nProgrammierung abgebrochen !\n");  // zlib.crc32 of i % 251
  // The box writes the chip's changed cells to its image only when its
  // supply is switched off: an image that holds the first sectors of the
  // file, and erased cells after them, proves that the socket was powered
  // down before the program ended.
  const std::string chip = f.Chip();
  ASSERT_EQ(chip.size(), data.size());
  // The chip is written in sectors of 256 bytes.
  size_t programmed = 0;
  while (programmed < chip.size() && chip.compare(programmed, 256, data, programmed, 256) == 0) programmed += 256;
  EXPECT_GT(programmed, 0u);
  EXPECT_LT(programmed, data.size());
  EXPECT_EQ(chip.substr(programmed), std::string(data.size() - programmed, '\xFF'));
}

TEST(CliEndToEndTest, HelpNamesEveryCommandOptionAndExitStatus) {
  CliFixture f;
  const CliResult result = f.Run({"--help"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out, HelpText());
  for (const char* piece :
       {"\n  list [HERSTELLER]\n", "\n  info BAUSTEIN\n", "\n  detect\n", "\n  blank BAUSTEIN\n",
        "\n  verify BAUSTEIN DATEI\n", "\n  convert EIN AUS\n", "--dir VERZEICHNIS", "--port ADRESSE", "--sim",
        "--yes", "--quiet", "--format F", "--size N", "--ff-save", "\n  0  Erfolg\n", "\n  1  Unterschiede",
        "\n  2  Aufruf falsch", "\n  3  kein Zugriff", "\n  4  Dateifehler", "\n  5  abgebrochen"}) {
    EXPECT_NE(result.Out.find(piece), std::string::npos) << piece;
  }
  const CliResult version = f.Run({"--version"});
  EXPECT_EQ(version.Out, "zevode-cli (ZEVode V1.46)\n");
}

}  // namespace

}  // namespace zevode
