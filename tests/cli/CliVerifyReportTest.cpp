// verify --report, sum and dump of the real zevode-cli against the simulated
// box, each fault of the box leaving the pattern that its report names.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "link/Exchange.h"

namespace zevode {

namespace {

// Page-mode chips of 4 KB and 32 KB with the protection commands, and one
// without them for a chip that is protected from the factory.
constexpr const char* kReportLibrary =
    ":Test;Y\n"
    "PAGE4K;DIP28;0;5000;10000;0;4096;64;1;1;Y\n"
    "NOPROT32K;DIP28;0;5000;10000;0;32768;64;0;0;Y\n";

// A byte that differs within a page and between pages, never 0xFF, bit 7 clear.
char Pattern(size_t address) { return static_cast<char>(((address * 7) ^ ((address >> 8) * 0x1D) ^ 0x5A) & 0x7F); }

std::string Patterned(size_t size) {
  std::string bytes(size, '\0');
  for (size_t a = 0; a < size; ++a) bytes[a] = Pattern(a);
  return bytes;
}

std::string Ini(const std::string& extra = "") { return SimulatorIni(extra); }

const std::string kSummary4K =
    "PAGE4K, EEPROM prüfen (BIN), Anzahl Bytes: 4096 (0x1000), Höchste Adresse: 4095 (0xFFF), "
    "CRC-32 0x1E4F0471, Summe 0xF800\n";

TEST(CliVerifyReportTest, EachFaultOfTheBoxGivesItsReport) {
  const std::string file4K = Patterned(4096);
  std::string dataLine = file4K;  // D3 open: reads 1 wherever the file has 0
  for (char& byte : dataLine) byte = static_cast<char>(byte | 0x08);
  std::string addressLine(4096, '\0');  // A5 crossed: each cell shows its partner's byte
  for (size_t a = 0; a < addressLine.size(); ++a) addressLine[a] = file4K[a ^ 0x20];
  const std::string mirrored = file4K.substr(0, 2048) + file4K.substr(0, 2048);
  struct Case {
    const char* name;
    std::string programIni;  // empty: no programming run before; the chip holds chipBefore
    std::string chipBefore;
    std::string reportIni;
    std::string chip;
    int exitCode;
    std::string out;
    std::string errTail;  // after the summary
  };
  const Case cases[] = {
      {"a clean chip", Ini(), "", Ini(), "PAGE4K", 0, "", "Keine Fehler beim Prüfen !\n"},
      {"preempt: the page loads are split", Ini("Fault=preempt=500\n"), "", Ini(), "PAGE4K", 1,
       "Unterschiede: 4096 von 4096 Bytes\n  0x000000-0x000FFF (4096 Bytes)\n"
       "Vermutliche Ursache: 63 ganze Seiten (zu 64 Bytes) lesen 0xFF: die Seite wurde nicht übernommen "
       "(Ladefenster verpasst, geteilte Seite, Schreibschutz an).\n",
       ""},
      {"never-completes: nothing was written", Ini("Fault=never-completes\n"), "", Ini(), "PAGE4K", 1,
       "Unterschiede: 4096 von 4096 Bytes\n  0x000000-0x000FFF (4096 Bytes)\n"
       "Vermutliche Ursache: Der ganze Baustein liest 0xFF: leerer Baustein, oder kein Baustein im Sockel.\n",
       ""},
      {"stuck-bit: one cell reads its bits as 0", Ini(), "", Ini("Fault=stuck-bit=123:7F\n"), "PAGE4K", 1,
       "Unterschiede: 1 von 4096 Bytes\n  0x000123\n"
       "Vermutliche Ursache: Nur Bits, die in der Datei 1 sind, lesen 0: Bits lassen sich nicht auf 1 setzen.\n",
       ""},
      {"a data line open", "", dataLine, Ini(), "PAGE4K", 1,
       "Unterschiede: 2048 von 4096 Bytes\n",  // ranges and cause checked below
       ""},
      {"an address line crossed", "", addressLine, Ini(), "PAGE4K", 1, "", ""},
      {"the second half mirrors the first", "", mirrored, Ini(), "PAGE4K", 1,
       "Unterschiede: 2048 von 4096 Bytes\n  0x000800-0x000FFF (2048 Bytes)\n"
       "Vermutliche Ursache: Die zweite Hälfte des Bausteins wiederholt die erste: Adressleitung A11, oder die "
       "falsche Bausteingröße gewählt.\n",
       ""},
      {"unplug-after: the report run times out", "", file4K, Ini("Fault=unplug-after=6000\n"), "PAGE4K", 3, "",
       std::string(kTimeOutMessage) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    f.dir.Write("EEP_LIST.CSV", kReportLibrary);
    f.dir.Write("data.bin", file4K);
    if (!c.chipBefore.empty()) f.SetChip(c.chipBefore);
    if (!c.programIni.empty()) {
      f.dir.Write("KORVEX.INI", c.programIni + "[Parameter]\nVerify=0\n");
      (void)f.Run({"-q", "--yes", "program", c.chip, "data.bin"});
    }
    f.dir.Write("KORVEX.INI", c.reportIni);
    const CliResult result = f.Run({"verify", "--report", c.chip, "data.bin"});
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, kSummary4K + c.errTail);
    if (std::string(c.name) == "a data line open") {
      EXPECT_EQ(result.Out.substr(0, c.out.size()), c.out);
      EXPECT_NE(result.Out.find("  und "), std::string::npos) << result.Out;
      EXPECT_EQ(result.Out.substr(result.Out.rfind("Vermutliche")),
                "Vermutliche Ursache: Bit D3 ist an 2048 Adressen falsch: Datenleitung D3 hängt oder ist offen.\n");
    } else if (std::string(c.name) == "an address line crossed") {
      EXPECT_EQ(result.Out.substr(result.Out.rfind("Vermutliche")),
                "Vermutliche Ursache: Die Unterschiede wiederholen sich im Abstand 0x20: Adressleitung A5.\n");
    } else {
      EXPECT_EQ(result.Out, c.out);
    }
  }
}

// A chip protected from the factory, programmed without the protection
// commands (its library line has none): nothing was taken.
TEST(CliVerifyReportTest, AFactoryProtectedChipTakesNothing) {
  CliFixture f;
  f.dir.Write("EEP_LIST.CSV", kReportLibrary);
  f.dir.Write("data.bin", Patterned(32768));
  f.dir.Write("KORVEX.INI", Ini("Chip=AT28C256\nFault=factory-protected\n") + "[Parameter]\nVerify=0\n");
  (void)f.Run({"-q", "--yes", "program", "NOPROT32K", "data.bin"});
  const CliResult result = f.Run({"-q", "verify", "--report", "NOPROT32K", "data.bin"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out,
            "Unterschiede: 32768 von 32768 Bytes\n  0x000000-0x007FFF (32768 Bytes)\n"
            "Vermutliche Ursache: Der ganze Baustein liest 0xFF: leerer Baustein, oder kein Baustein im Sockel.\n");
}

// sum and dump read the chip once each; the figures are Python's
// zlib.crc32 and sum(data) & 0xFFFF over the same images.
TEST(CliVerifyReportTest, ChecksumsAndLinesOfChipAndFiles) {
  CliFixture f;
  f.dir.Write("EEP_LIST.CSV", kReportLibrary);
  std::string chip = Patterned(4096);
  chip.replace(0xFF0, 16, "ZEVode dumps\x01\x7F\x80!");
  f.SetChip(chip);
  f.dir.Write("data.bin", Patterned(4096));
  f.dir.Write("short.bin", "123456789");
  // 12 34 56 78 at 0x10; the rest of the 64 bytes 0xFF.
  f.dir.Write("records.hex", ":0400100012345678D8\n:00000001FF\n");
  const std::string sumUsage = "sum: BAUSTEIN, oder --file DATEI mit --size N oder BAUSTEIN\n";
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"sum", "PAGE4K"}, 0, "CRC-32 0x27C3638E, Summe 0xF9CF\n", ""},
      {{"sum", "--file", "data.bin", "PAGE4K"}, 0, "CRC-32 0x1E4F0471, Summe 0xF800\n", ""},
      {{"sum", "--file", "short.bin", "--size", "9"}, 0, "CRC-32 0xCBF43926, Summe 0x01DD\n", ""},
      // b'123456789' + b'\xff' * 7
      {{"sum", "--file", "short.bin", "--size", "16"}, 0, "CRC-32 0x6CA11CB4, Summe 0x08D6\n", ""},
      {{"sum", "--file", "records.hex", "--size", "64"}, 0, "CRC-32 0xDA8F4F81, Summe 0x3CD8\n", ""},
      {{"sum", "--file", "short.bin", "--size", "8"}, 4, "", "Zuviele Daten für diesen Baustein !\n"},
      {{"sum", "--file", "short.bin"}, 2, "", sumUsage},
      {{"sum"}, 2, "", sumUsage},
      {{"dump", "PAGE4K", "--from", "0xFF0"}, 0,
       "000FF0  5A 45 56 6F 64 65 20 64  75 6D 70 73 01 7F 80 21  |ZEVode dumps...!|\n", ""},
      {{"dump", "PAGE4K", "--from", "4088", "--length", "5"}, 0,
       "000FF8  75 6D 70 73 01                                    |umps.|\n", ""},
      {{"dump", "PAGE4K", "--from", "0x1000"}, 2, "", "Adresse 0x1000 liegt hinter dem Baustein (4096 Bytes) !\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Out, c.out);
    EXPECT_EQ(result.Err, c.err);
  }
  EXPECT_EQ(f.Chip(), chip);
}

// srec_cat's CRC-32 (-crc32-l-e appends it little-endian after the image)
// of a chip image and of a HEX file with a gap, filled with 0xFF as the
// chip would be programmed, against the figures of sum.
TEST(CliVerifyReportTest, ChecksumsAgreeWithSrecCat) {
  if (std::system("command -v srec_cat > /dev/null 2>&1") != 0) GTEST_SKIP() << "srec_cat is not installed";
  CliFixture f;
  f.dir.Write("EEP_LIST.CSV", kReportLibrary);
  f.SetChip(Patterned(4096));
  f.dir.Write("part.bin", Patterned(3000));
  const std::string dir = f.dir.Path();
  ASSERT_EQ(std::system(("cd '" + dir + "' && srec_cat part.bin -binary -crop 0 1000 part.bin -binary -crop 2000 3000 " +
                         "-o part.hex -Intel").c_str()),
            0);
  struct Case {
    std::vector<std::string> arguments;
    std::string srecInput;  // srec_cat's input, filled with 0xFF to 4096 bytes
  };
  const Case cases[] = {
      {{"sum", "PAGE4K"}, "sim-chip.bin -binary"},
      {{"sum", "--file", "part.hex", "PAGE4K"}, "part.hex -Intel"},
      {{"sum", "--file", "part.bin", "--size", "4K"}, "part.bin -binary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.srecInput);
    ASSERT_EQ(std::system(("cd '" + dir + "' && srec_cat " + c.srecInput +
                           " -fill 0xFF 0 4096 -crc32-l-e 4096 -crop 4096 4100 -offset -4096 -o crc.bin -binary")
                              .c_str()),
              0);
    const std::string crc = f.dir.Read("crc.bin");
    ASSERT_EQ(crc.size(), 4u);
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(crc[static_cast<size_t>(i)]);
    char expected[32];
    (void)std::snprintf(expected, sizeof expected, "CRC-32 0x%08X", value);
    const CliResult result = f.Run(c.arguments);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out.substr(0, 17), expected);
  }
}

}  // namespace

}  // namespace zevode
