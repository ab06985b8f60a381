// "read" through the real zevode-cli: the chip into a file of every format,
// checked by reading the file back, the 64 KB rule, and Ctrl-C mid-read.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CliFixture.h"
#include "support/ChipLogText.h"
#include "link/Exchange.h"

namespace zevode {

namespace {

// A chip's worth of pseudo-random bytes with an erased run, the same every run.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 0x1234567;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245 + 12345;
    bytes[i] = static_cast<char>(state >> 16);
  }
  for (size_t i = size / 4; i < size / 2; ++i) bytes[i] = '\xFF';
  return bytes;
}

TEST(CliReadTest, EveryFormatReadsBackIntoTheChip) {
  struct Case {
    const char* format;
    const char* label;
  };
  const Case cases[] = {
      {"bin", "(BIN)"},
      {"intel8", "(Intel8HEX)"},
      {"intel32", "(Intel32-HEX)"},
      {"mcs86", "(IntelMCS86-HEX)"},
      {"s1", "(Motorola Exorciser S1-HEX)"},
      {"s2", "(Motorola Exormax S2-HEX)"},
      {"s3", "(Motorola 32Bit S3-HEX)"},
      {"mos", "(MOS Technology HEX)"},
      {"tek", "(Tektronix HEX)"},
  };
  const std::string chip = Pattern(64);
  for (const Case& c : cases) {
    for (const char* ffSave : {"--ff-save", "--no-ff-save"}) {
      SCOPED_TRACE(std::string(c.format) + " " + ffSave);
      CliFixture f;
      f.SetChip(chip);
      CliResult result = f.Run({"read", "--yes", "TINY64", "dump.out", "--format", c.format, ffSave});
      EXPECT_EQ(result.ExitCode, 0);
      EXPECT_EQ(result.Err, std::string("TINY64, EEPROM auslesen ") + c.label + ", Anzahl Bytes: 64 (0x40)\n" +
                                "\nEEPROM gelesen\ndump.out: CRC-32 0xA51C305D, Summe 0x261F\n");
      // The chip agrees with its file, and the file holds the chip.
      result = f.Run({"verify", "--yes", "--quiet", "TINY64", "dump.out"});
      EXPECT_EQ(result.ExitCode, 0);
      EXPECT_EQ(result.Err, "");
      result = f.Run({"convert", "dump.out", "back.bin", "--format", "bin", "--size", "64", "--ff-save"});
      EXPECT_EQ(result.ExitCode, 0) << result.Err;
      EXPECT_TRUE(f.dir.Read("back.bin") == chip);
      EXPECT_EQ(f.Chip(), chip);
    }
  }
}

TEST(CliReadTest, WhatEndsAReadAndItsExitStatus) {
  const std::string tooBig =
      "Die aktuelle Bausteingröße beträgt mehr als 64kB !\nDas ausgewählte Datenformat unterstützt nur 64kB Daten.\n"
      "Zum auslesen des Bausteines sind folgende Datei-Formate geeignet:\n\nBinär\nIntel MCS86\nIntel32\n"
      "Motorola S2\nMotorola S3\n\n\n*** Vorgang abgebrochen ! ***\n";
  struct Case {
    const char* name;
    std::string ini;
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
    bool fileWritten;
  };
  const Case cases[] = {
      {"a 16-bit format for a 512 KB chip", SimulatorIni(), {"read", "-y", "AT29C040A", "dump.hex", "-f", "tek"}, 2,
       "Warnung: 'dump.hex' wird im Format tek geschrieben, die Endung '.hex' steht für intel8, intel32 oder "
       "mcs86.\n" + tooBig,
       false},
      {"a blank chip without FFSave", SimulatorIni(), {"read", "-y", "TINY64", "dump.bin", "-f", "bin", "--no-ff-save"},
       6,
       "TINY64, EEPROM auslesen (BIN), Anzahl Bytes: 64 (0x40)\n"
       "Der Baustein enthält nur Leerzellen !!\n\nSpeichervorgang abgebrochen.\n\nWenn eine Leerzellen-Datei "
       "geschrieben werden\nsoll, ** Leerzellen speichern ** aktivieren !\n",
       false},
      {"declined", SimulatorIni(), {"read", "TINY64", "dump.bin"}, 5,
       "TINY64, EEPROM auslesen (BIN), Anzahl Bytes: 64 (0x40)\n"
       "Keine Frage ohne Terminal: Abbrechen (--yes antwortet OK).\n",
       false},
      {"no programmer", SimulatorIni("Fault=unplugged\n"), {"read", "-y", "TINY64", "dump.bin"}, 3,
       std::string(kTimeOutMessage) + "\n", false},
      {"a directory that is not there", SimulatorIni(), {"read", "-y", "TINY64", "none/dump.bin", "--ff-save"}, 4,
       "TINY64, EEPROM auslesen (BIN), Anzahl Bytes: 64 (0x40)\n"
       "Fehler beim Öffnen der Datei\n\nnone/dump.bin\n\nDatei oder Verzeichnis existiert nicht\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    f.dir.Write("KORVEX.INI", c.ini);
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, c.err);
    EXPECT_EQ(f.dir.Exists("dump.bin") || f.dir.Exists("dump.hex"), c.fileWritten);
  }
}

// A 2 MB chip would not fit an IntelMCS86 file, but no package of the box
// reaches it: its library line is refused (the list shows why), and no
// command finds it.
TEST(CliReadTest, AChipLargerThanItsPackageReachesIsNotRead) {
  CliFixture f;
  f.dir.Write("EEP_LIST.CSV", ":Test;Y\nBIG2M;DIP32;0;5000;10000;0;2097152;256;0;0;Y\n");
  CliResult result = f.Run({"list"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out, "Test\n");
  EXPECT_EQ(result.Err,
            "BIG2M\n\nDer Baustein ist größer als die Gehäuseform DIP32\nadressieren kann (512kB) !\n\n in '" +
                f.dir.File("EEP_LIST.CSV") + "' Datei\n");
  result = f.Run({"read", "-y", "BIG2M", "dump.hex", "-f", "mcs86"});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.Err, "Baustein 'BIG2M' steht nicht in der Bibliothek.\n");
  EXPECT_FALSE(f.dir.Exists("dump.hex"));
}

TEST(CliReadTest, CtrlCDuringALongReadKeepsTheWholeBlocksAndPowersDown) {
  CliFixture f;
  f.dir.Write("KORVEX.INI", SimulatorIni("Log=box.log\n", "real"));
  const std::string chip = Pattern(524288);
  f.SetChip(chip);
  CliProcess run(f.dir, {"read", "--yes", "AT29C040A", "dump.bin", "--format", "bin", "--ff-save"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Cancelled once the first whole block of 64 KB has reached the file (about
  // a second at this pace; the whole chip takes about nine). The file is
  // written beside its name until it is complete, so any file of that size.
  const auto blockWritten = [&f] {
    for (const auto& entry : std::filesystem::directory_iterator(f.dir.Path())) {
      const std::string name = entry.path().filename();
      std::error_code error;
      const auto size = entry.file_size(error);
      if (!error && size >= 65536 && name != "sim-chip.bin") return true;
    }
    return false;
  };
  while (!blockWritten() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.Signal(SIGINT);
  const CliResult result = run.Finish();
  EXPECT_EQ(result.ExitCode, 5);
  EXPECT_EQ(result.Err, "AT29C040A, EEPROM auslesen (BIN), Anzahl Bytes: 524288 (0x80000)\nSpeichern abgebrochen !\n");
  // A file that did not exist keeps the whole blocks read before the cancel.
  const std::string saved = f.dir.Read("dump.bin");
  EXPECT_GT(saved.size(), 0u);
  EXPECT_LT(saved.size(), chip.size());
  EXPECT_EQ(saved.size() % 65536, 0u);
  EXPECT_TRUE(saved == chip.substr(0, saved.size()));
  // The socket was powered down before the program ended; the read left the
  // chip's image alone.
  EXPECT_EQ(ChipLogEvents(f.dir.Read("box.log")), (std::vector<std::string>{"supply on", "supply off"}));
  EXPECT_TRUE(f.Chip() == chip);
}

// Any file whose name starts with prefix in dir.
bool HoldsFileStartingWith(const TempDir& dir, const std::string& prefix) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// A dropped ssh session (SIGHUP), SIGQUIT and SIGTERM end a run as Ctrl-C
// does: the socket powered down, the temporary file gone, an existing file
// kept as it was.
TEST(CliReadTest, EndSignalsCancelTheReadAndPowerDown) {
  for (const int signal : {SIGHUP, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(signal);
    CliFixture f;
    f.dir.Write("KORVEX.INI", SimulatorIni("Log=box.log\n", "real"));
    const std::string chip = Pattern(524288);
    f.SetChip(chip);
    f.dir.Write("dump.bin", "old");
    CliProcess run(f.dir, {"read", "--yes", "AT29C040A", "dump.bin", "--format", "bin", "--ff-save"});
    // The temporary file appears once the chip is powered and read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!HoldsFileStartingWith(f.dir, ".zevode-") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(HoldsFileStartingWith(f.dir, ".zevode-"));
    run.Signal(signal);
    const CliResult result = run.Finish();
    EXPECT_EQ(result.ExitCode, 5);
    EXPECT_EQ(result.Err,
              "AT29C040A, EEPROM auslesen (BIN), Anzahl Bytes: 524288 (0x80000)\nSpeichern abgebrochen !\n");
    EXPECT_EQ(ChipLogEvents(f.dir.Read("box.log")), (std::vector<std::string>{"supply on", "supply off"}));
    EXPECT_TRUE(f.Chip() == chip);
    EXPECT_EQ(f.dir.Read("dump.bin"), "old");
    EXPECT_FALSE(HoldsFileStartingWith(f.dir, ".zevode-"));
  }
}

// Notices into a pipe whose reader has gone: the writes fail, the run goes
// on to its end and powers the socket down.
TEST(CliReadTest, AClosedPipeOnStderrDoesNotEndTheRun) {
  CliFixture f;
  const std::string chip = Pattern(524288);
  f.SetChip(chip);
  CliProcess run(f.dir, {"read", "--yes", "AT29C040A", "dump.bin", "--format", "bin", "--ff-save"}, "",
                 CliProcess::Output::kClosedPipe);
  const CliResult result = run.Finish();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_TRUE(f.dir.Read("dump.bin") == chip);
  EXPECT_TRUE(f.Chip() == chip);
  EXPECT_FALSE(HoldsFileStartingWith(f.dir, ".zevode-"));
}

}  // namespace

}  // namespace zevode
