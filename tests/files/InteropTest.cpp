// Files written by tools we did not write must read into the bytes the tool
// was given, and those tools must read what our formatters write.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/ChipBuffer.h"
#include "files/HexFormat.h"
#include "files/HexWriter.h"
#include "files/SourceSize.h"

namespace zevode {

namespace {

bool ToolMissing(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0;
}

#define REQUIRE_TOOL(tool) \
  if (ToolMissing(tool)) GTEST_SKIP() << tool << " is not installed"

int RunCommand(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Pseudo-random bytes with some runs of erased cells, the same every run.
std::string Image(size_t size) {
  std::string image(size, '\0');
  uint32_t state = 0x2468ACE1;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245 + 12345;
    image[i] = static_cast<char>(state >> 16);
  }
  for (size_t i = 0x300; i < 0x500 && i < size; ++i) image[i] = '\xFF';
  return image;
}

// Reads the data file as programming does and returns the ChipBuffer.
std::string ReadAsProgramming(FilesFixture& f, HexFormat expectedFormat) {
  const HexFormat format = DetectFormat(f.session);
  EXPECT_EQ(format, expectedFormat);
  if (format == HexFormat::None || format == HexFormat::Binary) return "detected as " + std::to_string(ToInt(format));
  if (CheckHexSize(f.session) != kOk) return "too big";
  const int prepared = PrepareChipBuffer(f.session, format);
  f.session.files.CloseAll();
  if (prepared != kOk) return "prepare " + std::to_string(prepared);
  return f.dir.Read(kChipBufferName);
}

// A chip image of size bytes holding data at address, erased elsewhere.
std::string Placed(const std::string& data, size_t address, size_t size) {
  std::string image(size, '\xFF');
  image.replace(address, data.size(), data);
  return image;
}

struct ForeignFile {
  const char* name;
  const char* tool;
  const char* command;  // %in: binary, %out: the HEX file
  size_t size;
  HexFormat detected;
  const char* mustHold;  // a record type the file must show, or ""
};

std::string Substituted(std::string command, const std::string& in, const std::string& out) {
  command.replace(command.find("%in"), 3, Quoted(in));
  command.replace(command.find("%out"), 4, Quoted(out));
  return command;
}

TEST(InteropTest, FilesOfOtherToolsReadIntoTheSameBytes) {
  const ForeignFile files[] = {
      {"srec_cat Intel, extended linear", "srec_cat", "srec_cat %in -binary -o %out -Intel", 0x14000,
       HexFormat::Intel32, ":020000040001F9"},
      {"objcopy Intel, extended segment", "objcopy", "objcopy -I binary -O ihex %in %out", 0x14000,
       HexFormat::Intel8, ":020000021000EC"},
      {"objcopy Motorola", "objcopy", "objcopy -I binary -O srec %in %out", 0x14000, HexFormat::MotorolaS2,
       "S804000000FB"},
      {"objcopy Motorola below 64 KB", "objcopy", "objcopy -I binary -O srec %in %out", 0x8000,
       HexFormat::MotorolaS1, "S9030000FC"},
      // Without a start address srec_cat writes no end record, which our
      // reader demands as it does of Intel files.
      {"srec_cat Motorola without count records", "srec_cat",
       "srec_cat %in -binary -execution-start-address=0 -o %out -Motorola -disable=data-count", 0x14000,
       HexFormat::MotorolaS1, "S224010000"},
      {"srec_cat MOS Technology", "srec_cat", "srec_cat %in -binary -o %out -MOS_Technologies", 0xC000,
       HexFormat::MosTechnology, ";00"},
  };
  for (const ForeignFile& file : files) {
    SCOPED_TRACE(file.name);
    if (ToolMissing(file.tool)) GTEST_SKIP() << file.tool << " is not installed";
    FilesFixture f(static_cast<uint32_t>(file.size));
    const std::string image = Image(file.size);
    f.dir.Write("in.bin", image);
    const std::string hexPath = f.dir.File("tool.hex");
    ASSERT_EQ(RunCommand(Substituted(file.command, f.dir.File("in.bin"), hexPath)), 0);
    const std::string hex = f.dir.Read("tool.hex");
    EXPECT_NE(hex.find(file.mustHold), std::string::npos);
    EXPECT_EQ(hex.find("S5"), std::string::npos);
    f.session.settings.LastFilePath = hexPath;
    EXPECT_TRUE(ReadAsProgramming(f, file.detected) == image);
    EXPECT_EQ(f.session.files.ByteCount, file.size);
    EXPECT_TRUE(f.ui.Notices().empty());
  }
}

// A whole file as the save will write it: header records, blocks of 64 KB,
// the end record unless left out.
std::string OurFile(FilesFixture& f, HexFormat format, const std::string& image, bool withEndRecord = true) {
  const HexFormatInfo& info = *FindHexFormat(format);
  MemoryLineSink sink;
  std::string text;
  for (const char* record : {info.HeaderRecord, info.IdentificationRecord}) {
    if (record != nullptr) text += std::string(record) + kLineEnd;
  }
  for (size_t block = 0; block < image.size(); block += 0x10000) {
    const size_t count = std::min<size_t>(0x10000, image.size() - block);
    EXPECT_TRUE(FormatHexBlock(f.session, format, sink,
                               reinterpret_cast<const uint8_t*>(image.data()) + block, static_cast<uint32_t>(block),
                               static_cast<uint32_t>(count)));
  }
  text += sink.Text();
  if (withEndRecord && info.EndRecord != nullptr) text += std::string(info.EndRecord) + kLineEnd;
  return text;
}

TEST(InteropTest, SrecCatReadsWhatWeWrite) {
  REQUIRE_TOOL("srec_cmp");
  struct Case {
    HexFormat format;
    size_t size;
    const char* option;
    bool withEndRecord;
  };
  // srec_cat checks a record count in the MOS end record that ours does not
  // carry: it gets our MOS file without its end record.
  const Case cases[] = {
      {HexFormat::Intel8, 0xC000, "-Intel", true},          {HexFormat::Intel32, 0x14000, "-Intel", true},
      {HexFormat::IntelMCS86, 0x14000, "-Intel", true},     {HexFormat::MotorolaS1, 0xC000, "-Motorola", true},
      {HexFormat::MotorolaS2, 0x14000, "-Motorola", true},  {HexFormat::MotorolaS3, 0x14000, "-Motorola", true},
      {HexFormat::MosTechnology, 0xC000, "-MOS_Technologies", false},
  };
  for (const Case& c : cases) {
    for (int ffSave : {1, 0}) {
      SCOPED_TRACE(std::string(FindHexFormat(c.format)->Name) + " FFSave " + std::to_string(ffSave));
      FilesFixture f(static_cast<uint32_t>(c.size));
      f.session.settings.FFSave = ffSave;
      const std::string image = Image(c.size);
      f.dir.Write("in.bin", image);
      f.dir.Write("ours.hex", OurFile(f, c.format, image, c.withEndRecord));
      // Records of erased cells that were left out read as 0xFF.
      const std::string fill = ffSave ? "" : " -fill 0xFF 0 " + std::to_string(c.size);
      EXPECT_EQ(RunCommand("srec_cmp " + Quoted(f.dir.File("in.bin")) + " -binary " + Quoted(f.dir.File("ours.hex")) +
                    " " + c.option + fill),
                0);
    }
  }
}

TEST(InteropTest, OurMosReaderTakesTheCountedEndRecordOfSrecCat) {
  REQUIRE_TOOL("srec_cat");
  FilesFixture f(0x100);
  f.dir.Write("in.bin", Image(0x100));
  ASSERT_EQ(RunCommand("srec_cat " + Quoted(f.dir.File("in.bin")) + " -binary -o " + Quoted(f.dir.File("tool.hex")) +
                " -MOS_Technologies"),
            0);
  const std::string hex = f.dir.Read("tool.hex");
  const std::string endRecord = hex.substr(hex.rfind(';'));
  EXPECT_EQ(endRecord.substr(0, 5), ";0000");
  EXPECT_NE(endRecord.substr(0, 11), ";0000000000");  // it counts its records
  f.session.settings.LastFilePath = f.dir.File("tool.hex");
  const std::string outcome = f.Pass(HexFormat::MosTechnology);
  EXPECT_EQ(outcome.substr(outcome.size() - 4), " end");
  EXPECT_EQ(f.session.files.ByteCount, 0x100u);
  EXPECT_TRUE(f.ui.Notices().empty());
}

// Our Tektronix checksums sum byte values; srec_cat's sum hex digits. They
// agree only while no byte summed is 0x10 or more.
TEST(InteropTest, TektronixChecksumsDifferFromSrecCat) {
  REQUIRE_TOOL("srec_cat");
  FilesFixture f(0x3000);
  const std::string image = Image(0x1000);
  f.dir.Write("in.bin", image);
  const std::string in = Quoted(f.dir.File("in.bin"));

  // srec_cat's file: 32-byte records from 0x1234 on.
  ASSERT_EQ(RunCommand("srec_cat " + in + " -binary -offset 0x1234 -o " + Quoted(f.dir.File("tool.tek")) + " -Tektronix"),
            0);
  EXPECT_EQ(f.dir.Read("tool.tek").substr(0, 9), "/1234200C");  // 1+2+3+4+2+0 = 0x0C
  f.session.settings.LastFilePath = f.dir.File("tool.tek");
  f.session.settings.TestChecksum = 1;
  EXPECT_EQ(DetectFormat(f.session), HexFormat::Tektronix);
  EXPECT_EQ(f.ui.Notices(), std::vector<std::string>{
                                "Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x000C\nBerechnet 0x0066\n"});
  // With TestChecksum off its records are read as they are.
  f.ui.calls.clear();
  f.session.settings.TestChecksum = 0;
  EXPECT_EQ(ReadAsProgramming(f, HexFormat::Tektronix), Placed(image, 0x1234, 0x3000));
  EXPECT_TRUE(f.ui.Notices().empty());

  // Ours: srec_cat refuses its checksums and reads its bytes when told to
  // ignore them.
  FilesFixture g(0x3000);
  g.session.settings.FFSave = 1;
  MemoryLineSink sink;
  ASSERT_TRUE(FormatTektronixLines(g.session, sink, reinterpret_cast<const uint8_t*>(image.data()), 0x1234, 0x1000));
  g.dir.Write("in.bin", image);
  g.dir.Write("ours.tek", sink.Text());
  const std::string ours = Quoted(g.dir.File("ours.tek"));
  EXPECT_NE(RunCommand("srec_cat " + ours + " -Tektronix -o /dev/null -binary"), 0);
  EXPECT_EQ(RunCommand("srec_cmp " + Quoted(g.dir.File("in.bin")) + " -binary -offset 0x1234 " + ours +
                " -Tektronix -ignore-checksums"),
            0);

  // The worked example: the header checksums agree, the data checksums do not.
  g.dir.Write("two.bin", "\x12\x34");
  ASSERT_EQ(RunCommand("srec_cat " + Quoted(g.dir.File("two.bin")) + " -binary -offset 0x100 -o " +
                Quoted(g.dir.File("two.tek")) + " -Tektronix"),
            0);
  EXPECT_EQ(g.dir.Read("two.tek").substr(0, 15), "/0100020312340A");
  MemoryLineSink example;
  ASSERT_TRUE(FormatTektronixLines(g.session, example, reinterpret_cast<const uint8_t*>("\x12\x34"), 0x100, 2));
  EXPECT_EQ(example.Text(), "/0100020312344C\r\n");
}

}  // namespace

}  // namespace zevode
