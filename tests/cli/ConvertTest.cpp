// convert: every dialect read and written, checked against srec_cat doing
// the same conversion, and the notices and exit statuses of what can fail.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CliFixture.h"

namespace zevode {

namespace {

// command -v exits non-zero when the shell knows no such command; the srecord checks are then
// skipped rather than failed.
bool ToolMissing(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0;
}

// Runs a shell command with all output discarded and returns the status std::system gives; 0 is
// success.
int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Single quotes keep the shell from splitting or expanding the temporary directory's paths.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Pseudo-random bytes with a run of erased cells, the same every run.
std::string Image(size_t size) {
  // A linear congruential generator from a fixed seed. Bits 16 to 23 of each state give a byte, so
  // every run and every dialect sees the same image.
  std::string image(size, '\0');
  uint32_t state = 0x2468ACE1;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245 + 12345;
    image[i] = static_cast<char>(state >> 16);
  }
  // 0x300 to 0x4FF, 512 bytes, are erased, so writing without FFSave has whole blank lines to
  // leave out. The size check keeps smaller images in bounds.
  for (size_t i = 0x300; i < 0x500 && i < size; ++i) image[i] = '\xFF';
  return image;
}

struct Dialect {
  const char* format;      // ours
  const char* writeAs;     // srec_cat's output format for the same conversion
  const char* readAs;      // srec_cat's (and srec_cmp's) input format for our file
  size_t size;             // the 16-bit dialects hold 64 KB at most
};

// 0x14000 is 80 KB, past the 64 KB a 16-bit dialect reaches, so the wider dialects are taken over
// that limit. The 16-bit ones get 0xC000, 48 KB.
const Dialect kDialects[] = {
    {"bin", "-binary", "-binary", 0x14000},
    {"intel8", "-Intel -address-length=2", "-Intel", 0xC000},
    {"intel32", "-Intel -address-length=4", "-Intel", 0x14000},
    {"mcs86", "-Intel -address-length=3", "-Intel", 0x14000},
    // Our reader wants the end record, which srec_cat writes only with a start address.
    {"s1", "-Motorola -address-length=2 -disable=data-count -execution-start-address=0", "-Motorola", 0xC000},
    {"s2", "-Motorola -address-length=3 -disable=data-count -execution-start-address=0", "-Motorola", 0x14000},
    {"s3", "-Motorola -address-length=4 -disable=data-count -execution-start-address=0", "-Motorola", 0x14000},
    {"mos", "-MOS_Technologies", "-MOS_Technologies", 0xC000},
    // Our Tektronix checksums sum bytes, srec_cat's sum digits: neither checks the other's.
    {"tek", "-Tektronix", "-Tektronix -ignore-checksums", 0xC000},
};

TEST(ConvertTest, EveryDialectAgreesWithSrecCat) {
  if (ToolMissing("srec_cat") || ToolMissing("srec_cmp")) GTEST_SKIP() << "srecord is not installed";
  // Each dialect is written with and without blank cells kept. The result is compared with
  // srecord's own conversion, then both files are read back.
  for (const Dialect& d : kDialects) {
    for (const char* ffSave : {"--ff-save", "--no-ff-save"}) {
      SCOPED_TRACE(std::string(d.format) + " " + ffSave);
      CliFixture f;
      // srec_cat checks nothing of Tektronix; ours would refuse its checksums.
      f.dir.Write("KORVEX.INI", SimulatorIni() + "[ZEVode INI-Section]\nTestChecksum=" +
                                    (std::string(d.format) == "tek" ? "0" : "1") + "\n");
      const std::string image = Image(d.size);
      f.dir.Write("in.bin", image);
      const std::string size = std::to_string(d.size);

      // Binary to the dialect, ours and theirs: the same contents. Without
      // FFSave our file leaves out whole lines of blank cells.
      CliResult result = f.Run({"convert", "in.bin", "ours.out", "--format", d.format, "--size", size, ffSave});
      ASSERT_EQ(result.ExitCode, 0) << result.Err;
      EXPECT_EQ(result.Err, "");
      ASSERT_EQ(Shell("srec_cat " + Quoted(f.dir.File("in.bin")) + " -binary -o " + Quoted(f.dir.File("theirs.out")) +
                      " " + d.writeAs),
                0);
      // Without FFSave our file has gaps where the image is blank. srec_cmp fills ours with 0xFF
      // from 0 to size before comparing it with srec_cat's complete file.
      const std::string fill = std::string(ffSave) == "--ff-save" ? "" : " -fill 0xFF 0 " + size;
      EXPECT_EQ(Shell("srec_cmp " + Quoted(f.dir.File("ours.out")) + " " + d.readAs + fill + " " +
                      Quoted(f.dir.File("theirs.out")) + " " + d.readAs),
                0);

      // Their file of the dialect back to binary through ours: the image again.
      result = f.Run({"convert", "theirs.out", "back.bin", "--format", "bin", "--size", size, "--ff-save"});
      ASSERT_EQ(result.ExitCode, 0) << result.Err;
      EXPECT_TRUE(f.dir.Read("back.bin") == image);
      // And ours back to binary.
      result = f.Run({"convert", "ours.out", "again.bin", "--format", "bin", "--size", size, "--ff-save"});
      ASSERT_EQ(result.ExitCode, 0) << result.Err;
      EXPECT_TRUE(f.dir.Read("again.bin") == image);
    }
  }
}

TEST(ConvertTest, FilesWithCrLineEndsAreReadAsHex) {
  if (ToolMissing("srec_cat")) GTEST_SKIP() << "srecord is not installed";
  for (const Dialect& d : kDialects) {
    // Binary has no lines to end.
    if (std::string(d.format) == "bin") continue;
    SCOPED_TRACE(d.format);
    CliFixture f;
    f.dir.Write("KORVEX.INI", SimulatorIni() + "[ZEVode INI-Section]\nTestChecksum=" +
                                  (std::string(d.format) == "tek" ? "0" : "1") + "\n");
    const std::string image = Image(0x800);
    f.dir.Write("in.bin", image);
    // -line-termination=cr makes srec_cat end each record with a lone CR. The two asserts confirm
    // that, so the conversion really meets CR-only lines.
    ASSERT_EQ(Shell("srec_cat " + Quoted(f.dir.File("in.bin")) + " -binary -o " + Quoted(f.dir.File("theirs.out")) +
                    " " + d.writeAs + " -line-termination=cr"),
              0);
    const std::string theirs = f.dir.Read("theirs.out");
    ASSERT_EQ(theirs.find('\n'), std::string::npos);
    ASSERT_EQ(theirs.back(), '\r');
    const CliResult result =
        f.Run({"convert", "theirs.out", "back.bin", "--format", "bin", "--size", "2048", "--ff-save"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_TRUE(f.dir.Read("back.bin") == image);
  }
}

TEST(ConvertTest, ExactFilesAndTheirRules) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> options;
    int exitCode;
    std::string err;
    std::string output;  // the bytes of out.dat; empty: no file
  };
  const std::string four = "\x01\x02\x03\x04";
  // Intel checksums are the two's complement of the byte sum: 04+00+00+00+01+02+03+04 = 0x0E, and
  // 0x100 − 0x0E = 0xF2. Motorola takes the ones' complement of count, address and data: 0x11
  // gives 0xEE. MOS writes the plain 16-bit sum 000E, and its end record carries the record count,
  // 1.
  const Case cases[] = {
      {"Intel8", four, {"--format", "intel8"}, 0, "", ":0400000001020304F2\r\n:00000001FF\r\n"},
      {"Motorola S1", four, {"--format", "s1"}, 0, "",
       "S00E000051554153544F5220372E310C\r\nS107000001020304EE\r\nS9030000FC\r\n"},
      {"MOS counts its records", four, {"--format", "mos"}, 0, "", ";04000001020304000E\r\n;0000010001\r\n"},
      {"the stored format without --format", four, {}, 0, "", four},
      {"binary keeps the image's size with --ff-save", four, {"--format", "bin", "--size", "8", "--ff-save"}, 0, "",
       four + "\xFF\xFF\xFF\xFF"},
      {"binary without FFSave ends at the last data", four + "\xFF\xFF", {"--format", "bin", "--size", "8"}, 0, "",
       four},
      {"HEX records land at their addresses", ":020004000A0BE5\r\n:00000001FF\r\n",
       {"--format", "bin", "--ff-save"}, 0, "", "\xFF\xFF\xFF\xFF\x0A\x0B"},
      {"16-bit dialects hold 64 KB at most", four, {"--format", "tek", "--size", "65537"}, 2,
       "Die aktuelle Bausteingröße beträgt mehr als 64kB !\nDas ausgewählte Datenformat unterstützt nur 64kB Daten.\n"
       "Zum auslesen des Bausteines sind folgende Datei-Formate geeignet:\n\nBinär\nIntel MCS86\nIntel32\n"
       "Motorola S2\nMotorola S3\n\n\n*** Vorgang abgebrochen ! ***\n",
       ""},
      {"a file larger than the image", four, {"--format", "bin", "--size", "3"}, 4,
       "Zuviele Daten für diesen Baustein !\n", ""},
      {"a record beyond the image", ":020004000A0BE5\r\n:00000001FF\r\n", {"--format", "bin", "--size", "5"}, 4,
       "Zuviele Daten für diesen Baustein !\n", ""},
      {"an empty file", "", {"--format", "intel8"}, 4, "Dateilänge ist NULL !\n\nDie Datei enthält keine Daten !\n",
       ""},
      {"nothing but blank cells without FFSave", "\xFF\xFF", {"--format", "bin", "--no-ff-save"}, 4,
       "Der Baustein enthält nur Leerzellen !!\n\nSpeichervorgang abgebrochen.\n\nWenn eine Leerzellen-Datei "
       "geschrieben werden\nsoll, ** Leerzellen speichern ** aktivieren !\n",
       ""},
      {"a bad checksum", ":0400000001020304F3\r\n:00000001FF\r\n", {"--format", "bin"}, 4,
       "Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x00F3\nBerechnet 0x00F2\n"
       "Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x00F3\nBerechnet 0x00F2\n"
       "Fehler beim Lesen der Hex-Datei !\n",
       ""},
  };
  // Each case gets a fresh directory, so out.dat exists only if this case wrote it. The options
  // follow the two file names.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    f.dir.Write("in.dat", c.input);
    std::vector<std::string> arguments{"convert", "in.dat", "out.dat"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CliResult result = f.Run(arguments);
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, c.err);
    EXPECT_EQ(f.dir.Exists("out.dat") ? f.dir.Read("out.dat") : "", c.output);
  }
}

// An image of size erased bytes with two bytes of data at 0, at 1 MB and
// in its last two cells, where they fall inside it.
std::string Sparse(uint32_t size) {
  // The middle pair is written only when size is at least 0x100002, so both bytes fit. At exactly
  // that size the last pair lands on it and replaces it.
  std::string image(size, '\xFF');
  image.replace(0, 2, "\x01\x02");
  if (size > 0x100001) image.replace(0x100000, 2, "\x0A\x0B");
  image.replace(size - 2, 2, "\x0C\x0D");
  return image;
}

// Address records as Intel files hold them: ":020000" type value checksum.
std::string AddressLine(int type, uint32_t value) {
  // Sums the count 2, the type and the two value bytes, cut to 8 bits. For type 4, value 1:
  // 2+4+0+1 = 7, checksum 0x100 − 7 = 0xF9, giving ":020000040001F9".
  const auto sum = static_cast<uint8_t>(2 + type + (value >> 8) + value);
  char line[32];
  std::snprintf(line, sizeof line, ":020000%02X%04X%02X\r\n", type, value & 0xFFFF, (0x100 - sum) & 0xFF);
  return line;
}

TEST(ConvertTest, AFormatWritesOnlyTheImagesItsAddressesReach) {
  // The suggested formats depend on the image's size. At 2 MB Intel MCS86 is left out, though it
  // is listed for 65537 bytes; above 16 MB Motorola S2 goes too.
  const std::string tooBigFor64Kb =
      "Die aktuelle Bausteingröße beträgt mehr als 64kB !\nDas ausgewählte Datenformat unterstützt nur 64kB Daten.\n"
      "Zum auslesen des Bausteines sind folgende Datei-Formate geeignet:\n\nBinär\nIntel32\nMotorola S2\n"
      "Motorola S3\n\n\n*** Vorgang abgebrochen ! ***\n";
  const std::string tooBigFor1Mb =
      "Die aktuelle Bausteingröße beträgt mehr als 1MB !\nDas ausgewählte Datenformat unterstützt nur 1MB Daten.\n"
      "Zum auslesen des Bausteines sind folgende Datei-Formate geeignet:\n\nBinär\nIntel32\nMotorola S2\n"
      "Motorola S3\n\n\n*** Vorgang abgebrochen ! ***\n";
  const std::string tooBigFor16Mb =
      "Die aktuelle Bausteingröße beträgt mehr als 16MB !\nDas ausgewählte Datenformat unterstützt nur 16MB Daten.\n"
      "Zum auslesen des Bausteines sind folgende Datei-Formate geeignet:\n\nBinär\nIntel32\nMotorola S3\n\n\n"
      "*** Vorgang abgebrochen ! ***\n";
  const std::string motorolaHeader = "S00E000051554153544F5220372E310C\r\n";
  constexpr uint32_t k1M = 0x100000;
  constexpr uint32_t k2M = 0x200000;

  // With HexLineLen=2 each data record holds two bytes. Intel32 gets an extended linear address
  // record for every 64 KB block through 0x1F, whether it holds data or not. The middle pair sits
  // under block 0x10 and the last pair at 0x1FFFFE.
  std::string intel32 = AddressLine(4, 0) + ":020000000102FB\r\n";
  for (uint32_t upper = 1; upper < 0x20; ++upper) {
    intel32 += AddressLine(4, upper);
    if (upper == 0x10) intel32 += ":020000000A0BE9\r\n";
  }
  intel32 += ":02FFFE000C0DE8\r\n:00000001FF\r\n";
  // MCS86 gets a segment record every 0x10 paragraphs, 256 bytes, through segment 0xFFF0. Its last
  // pair sits at 0xFFF0×16 + 0xFE = 0xFFFFE, the end of 1 MB. A 1 MB image has no middle pair.
  std::string mcs86;
  for (uint32_t segment = 0; segment < 0x10000; segment += 0x10) {
    mcs86 += AddressLine(2, segment);
    if (segment == 0) mcs86 += ":020000000102FB\r\n";
  }
  mcs86 += ":0200FE000C0DE7\r\n:00000001FF\r\n";

  struct Case {
    const char* name;
    const char* format;
    uint32_t size;  // records take S1, S2 or S3 by their own address
    int exitCode;
    std::string err;
    std::string output;  // empty: no file; "image": the image itself
  };
  // Both Motorola files begin with the same S0 record and end with S8 for S2 or S7 for S3. A 16 MB
  // image still fits S2, its last pair at 0xFFFFFE; two bytes more give exit 2.
  const Case cases[] = {
      {"Intel32 at 2 MB", "intel32", k2M, 0, "", intel32},
      {"MotorolaS2 at 2 MB", "s2", k2M, 0, "",
       motorolaHeader + "S204000000FB\r\nS10500000102F7\r\nS2061000000A0BD4\r\nS2061FFFFE0C0DC4\r\nS804000000FB\r\n"},
      {"MotorolaS3 at 2 MB", "s3", k2M, 0, "",
       motorolaHeader + "S30500000000FA\r\nS10500000102F7\r\nS2061000000A0BD4\r\nS2061FFFFE0C0DC4\r\n"
                        "S70500000000FA\r\n"},
      {"binary at 2 MB", "bin", k2M, 0, "", "image"},
      {"IntelMCS86 at 1 MB", "mcs86", k1M, 0, "", mcs86},
      {"IntelMCS86 above 1 MB", "mcs86", k1M + 2, 2, tooBigFor1Mb, ""},
      {"IntelMCS86 at 2 MB", "mcs86", k2M, 2, tooBigFor1Mb, ""},
      {"Intel8 at 2 MB", "intel8", k2M, 2, tooBigFor64Kb, ""},
      {"MotorolaS1 at 2 MB", "s1", k2M, 2, tooBigFor64Kb, ""},
      {"MosTechnology at 2 MB", "mos", k2M, 2, tooBigFor64Kb, ""},
      {"Tektronix at 2 MB", "tek", k2M, 2, tooBigFor64Kb, ""},
      {"MotorolaS2 at 16 MB", "s2", 0x1000000, 0, "",
       motorolaHeader + "S204000000FB\r\nS10500000102F7\r\nS2061000000A0BD4\r\nS206FFFFFE0C0DE4\r\n"
                        "S804000000FB\r\n"},
      {"MotorolaS2 above 16 MB", "s2", 0x1000002, 2, tooBigFor16Mb, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    f.dir.Write("KORVEX.INI", SimulatorIni() + "[ZEVode INI-Section]\nHexLineLen=2\n");
    const std::string image = Sparse(c.size);
    f.dir.Write("in.bin", image);
    const CliResult result =
        f.Run({"convert", "in.bin", "out.dat", "--format", c.format, "--size", std::to_string(c.size)});
    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Err, c.err);
    const std::string output = f.dir.Exists("out.dat") ? f.dir.Read("out.dat") : "";
    // Only the first 400 characters are printed on a mismatch; the Intel32 and MCS86 files run to
    // thousands of lines.
    EXPECT_TRUE(output == (c.output == "image" ? image : c.output)) << output.substr(0, 400);
  }
}

TEST(ConvertTest, FilesThatCannotBeUsed) {
  CliFixture f;
  f.dir.Write("in.bin", "\x01\x02");
  // A missing input, a directory that does not exist and /dev/full, where every write fails for
  // lack of space, each give exit 4. The message names the path and the system's reason.
  CliResult result = f.Run({"convert", "missing.bin", "out.bin"});
  EXPECT_EQ(result.ExitCode, 4);
  EXPECT_EQ(result.Err, "Fehler beim Öffnen der Datei\n\nmissing.bin\n\nDatei oder Verzeichnis existiert nicht\n");
  result = f.Run({"convert", "in.bin", "no/such/dir/out.bin", "--format", "bin"});
  EXPECT_EQ(result.ExitCode, 4);
  EXPECT_EQ(result.Err,
            "Fehler beim Öffnen der Datei\n\nno/such/dir/out.bin\n\nDatei oder Verzeichnis existiert nicht\n");
  result = f.Run({"convert", "in.bin", "/dev/full", "--format", "intel32"});
  EXPECT_EQ(result.ExitCode, 4);
  // Only the part from the path onward is compared.
  EXPECT_EQ(result.Err.substr(result.Err.find("/dev/full")), "/dev/full\n\nKein Platz mehr auf dem Gerät\n");
}

}  // namespace

}  // namespace zevode
