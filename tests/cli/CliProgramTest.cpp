// "program" and "erase" through the real zevode-cli: program, verify and
// read back the same chip in every format, and what ends a run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliFixture.h"
#include "link/Exchange.h"
#include "support/ShippedData.h"

namespace zevode {

namespace {

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  for (size_t i = 16; i < 32 && i < size; ++i) bytes[i] = '\xFF';
  return bytes;
}

TEST(CliProgramTest, ProgramVerifyAndReadBackInEveryFormat) {
  struct Case {
    const char* format;
    const char* label;  // the programming header's
  };
  const Case cases[] = {
      {"bin", "(BIN)"},
      {"intel8", "(Intel 8 Hex)"},
      {"intel32", "(Intel 32 Hex)"},
      {"mcs86", "(Intel MCS86 Hex)"},
      {"s1", "(Motorola S1 Exorcisor Hex)"},
      {"s2", "(Motorola S2 Exormax Hex)"},
      {"s3", "(Motorola S3 Hex)"},
      {"mos", "(MOS Technology Hex)"},
      {"tek", "(Tektronix Hex)"},
  };
  const std::string chip = Pattern(64);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    CliFixture f;
    f.SetChip(std::string(64, '\xCC'));
    f.dir.Write("pattern.bin", chip);
    CliResult result = f.Run({"convert", "pattern.bin", "source.dat", "--format", c.format, "--size", "64", "--ff-save"});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;

    // "Brennen" with the verify after it (Verify is on by default).
    result = f.Run({"program", "--yes", "TINY64", "source.dat"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, std::string("TINY64, EEPROM programmieren ") + c.label +
                              ", Anzahl Bytes: 64 (0x40), Höchste Adresse: 63 (0x3F), CRC-32 0x671ADE28, Summe 0x2808\n"
                              "Keine Fehler beim Prüfen !\n");
    EXPECT_TRUE(f.Chip() == chip);
    EXPECT_FALSE(f.dir.Exists("eepromtemp.tmp"));  // DeleteTemp is on by default

    // Quiet: nothing but errors.
    result = f.Run({"verify", "--yes", "--quiet", "TINY64", "source.dat"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");

    // Read in the same format: the very file that was programmed.
    result = f.Run({"read", "--yes", "--quiet", "TINY64", "readback.dat", "--format", c.format, "--ff-save"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_TRUE(f.dir.Read("readback.dat") == f.dir.Read("source.dat"));
  }
}

TEST(CliProgramTest, WhatEndsAProgrammingRun) {
  const std::string written(64, '\xCC');
  const std::string summary =
      "TINY64, EEPROM programmieren (BIN), Anzahl Bytes: 64 (0x40), Höchste Adresse: 63 (0x3F), "
      "CRC-32 0x671ADE28, Summe 0x2808\n";
  struct Case {
    const char* name;
    std::string ini;
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
    bool chipUntouched;
  };
  const Case cases[] = {
      {"a file too large for the chip", SimulatorIni(), {"program", "-y", "TINY64", "large.bin"}, 4,
       "Zuviele Daten für diesen Baustein !\n", true},
      {"a missing file", SimulatorIni(), {"program", "-y", "TINY64", "missing.bin"}, 4,
       "Fehler beim Öffnen der Datei\n\nmissing.bin\n\nDatei oder Verzeichnis existiert nicht\n", true},
      {"no terminal and no --yes", SimulatorIni(), {"program", "TINY64", "fits.bin"}, 5,
       summary + "Keine Frage ohne Terminal: Abbrechen (--yes antwortet OK).\n", true},
      {"no programmer", SimulatorIni("Fault=unplugged\n"), {"program", "-y", "TINY64", "fits.bin"}, 3,
       std::string(kTimeOutMessage) + "\n", true},
      // The time-limit question has no terminal to ask: Cancel stops the run.
      // Bit 0 of the first byte reads 0 whatever is written; the file's byte is 0x0B.
      {"a byte that never completes", SimulatorIni("Fault=stuck-bit=0:01\n"),
       {"program", "-y", "--no-erase", "TINY64", "fits.bin"}, 1,
       summary +
           "Maximale Programmierzeit überschritten \nan Adresse 0x000000\n\nEventuell PAGEWRITE und SCHREIBSCHUTZ\n"
           "deaktivieren und noch einmal versuchen !!\nProgrammierung abgebrochen !\n",
       false},
      {"without the verify", SimulatorIni(), {"program", "-y", "--no-verify", "TINY64", "fits.bin"}, 0, summary,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    f.dir.Write("KORVEX.INI", c.ini);
    f.SetChip(written);
    f.dir.Write("large.bin", std::string(65, '\x01'));
    f.dir.Write("fits.bin", Pattern(64));
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, c.err);
    EXPECT_EQ(f.Chip() == written, c.chipUntouched);
  }
}

TEST(CliProgramTest, EraseOnItsOwn) {
  CliFixture f;
  f.dir.Write("EEP_LIST.CSV", ":Test;Y\nTINY64;DIP28;0;5000;1000;0;64;1;0;0;Y\n"
                              "ERASABLE;DIP28;0;5000;10000;20000;32768;64;3;3;Y\n");
  f.SetChip(std::string(32768, '\x5A'));
  CliResult result = f.Run({"erase", "ERASABLE"});
  EXPECT_EQ(result.ExitCode, 5);
  EXPECT_EQ(result.Err, "ERASABLE, EEPROM löschen\nKeine Frage ohne Terminal: Abbrechen (--yes antwortet OK).\n");
  EXPECT_EQ(f.Chip(), std::string(32768, '\x5A'));

  result = f.Run({"erase", "--yes", "ERASABLE"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "ERASABLE, EEPROM löschen\nEEPROM gelöscht\n");
  EXPECT_EQ(f.Chip(), std::string(32768, '\xFF'));

  // Quiet: nothing but errors.
  f.SetChip(std::string(32768, '\x5A'));
  result = f.Run({"erase", "--yes", "-q", "ERASABLE"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(f.Chip(), std::string(32768, '\xFF'));

  // A chip without an erase time is refused before the programmer is touched.
  result = f.Run({"erase", "--yes", "TINY64", "--port", "278"});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.Err, "Baustein TINY64 hat keine Löschzeit (Erasetime 0)\nund kann nicht gelöscht werden !\n");
}

// The erase is checked by reading the chip back: a chip that still holds
// data is a failure with its first such cell, whatever kept it from being
// erased (a cycle that never ends, a slow chip, a command sequence split by a
// preemption, which is sent three times).
TEST(CliProgramTest, AnEraseIsOnlySuccessOnABlankChip) {
  struct Case {
    const char* fault;
    int exitCode;
    std::string notice;
  };
  const Case cases[] = {
      {"none", 0, "EEPROM gelöscht\n"},
      {"never-completes", 1, "Baustein nicht gelöscht !\nAdresse 0x000000\nGelesen 0x5A\n"},
      {"slow-chip", 1, "Baustein nicht gelöscht !\nAdresse 0x000000\nGelesen 0x5A\n"},
      {"preempt=500", 1, "Baustein nicht gelöscht !\nAdresse 0x000000\nGelesen 0x5A\n"},
      {"preempt=5000@6", 1, "Baustein nicht gelöscht !\nAdresse 0x000000\nGelesen 0x5A\n"},
      {"preempt=5000@7", 0, "EEPROM gelöscht\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    CliFixture f;
    f.dir.Write("EEP_LIST.CSV", ":Test;Y\nERASABLE;DIP28;0;5000;10000;20000;32768;64;3;3;Y\n");
    f.dir.Write("KORVEX.INI", SimulatorIni(std::string("Fault=") + c.fault + "\n"));
    f.SetChip(std::string(32768, '\x5A'));
    const CliResult result = f.Run({"erase", "--yes", "ERASABLE"});
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, "ERASABLE, EEPROM löschen\n" + c.notice);
    if (c.exitCode == 0) {
      EXPECT_EQ(f.Chip(), std::string(32768, '\xFF'));
    }
  }
}

// "PageWrite" off on the shipped library's chips, each built by the
// simulated box from its line. A 29C-class chip rewrites a whole sector on
// every write cycle: it is written a sector at a time all the same, with the
// notice, and holds the file. A 28C chip is written byte by byte: a stall
// before the fifth byte of every write sequence, which would split a page
// load (with or without its three-command prefix), harms none of its
// single-byte writes.
TEST(CliProgramTest, SectorFlashIsNeverWrittenByteByByte) {
  struct Case {
    const char* chip;
    const char* fault;
    bool sectors;
    const char* checksums;  // of the file over the chip's size (zlib.crc32, byte sum)
  };
  const char* const k32K = "CRC-32 0xCA69DF2A, Summe 0xE9AA";
  const char* const k64K = "CRC-32 0xB62739EC, Summe 0x69AA";
  const char* const k128K = "CRC-32 0x787EC44C, Summe 0x69AA";
  const char* const k256K = "CRC-32 0xD9767A3A, Summe 0x69AA";
  const Case cases[] = {
      {"AT29C256", "none", true, k32K},
      {"AT29C512", "none", true, k64K},
      {"AT29C010A", "none", true, k128K},
      {"AT29C020", "none", true, k256K},
      {"AT29C040A", "none", true, "CRC-32 0xD0E58901, Summe 0x69AA"},
      {"SST29EE512", "none", true, k64K},
      {"SST29EE010", "none", true, k128K},
      {"SST29EE020", "none", true, k256K},
      {"W29EE011", "none", true, k128K},
      {"W29C020", "none", true, k256K},
      {"AT28C64B", "preempt=20000@5", false, "CRC-32 0x5A6B2BB2, Summe 0x49AA"},
      {"AT28C256", "preempt=20000@5", false, k32K},
  };
  std::string data(300, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7) ^ 0x5A);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    CliFixture f;
    f.dir.Write("EEP_LIST.CSV", ReadWholeFile(ShippedDataPath("EEP_LIST.CSV")));
    f.dir.Write("KORVEX.INI", SimulatorIni(std::string("Fault=") + c.fault + "\n"));
    f.SetChip(std::string(1024, '\xCC'));
    f.dir.Write("data.bin", data);
    const CliResult result = f.Run({"program", "--yes", "--no-page-write", "--no-erase", c.chip, "data.bin"});
    EXPECT_EQ(result.ExitCode, 0);
    const std::string notice =
        c.sectors ? std::string("PAGEWRITE aus: ") + c.chip + " nimmt nur ganze Sektoren, es wird seitenweise gebrannt.\n"
                  : "";
    EXPECT_EQ(result.Err, notice + c.chip +
                              ", EEPROM programmieren (BIN), Anzahl Bytes: 300 (0x12C), Höchste Adresse: 299 (0x12B), " +
                              c.checksums + "\nKeine Fehler beim Prüfen !\n");
    EXPECT_EQ(f.Chip().substr(0, data.size()), data);
  }
}

}  // namespace

}  // namespace zevode
