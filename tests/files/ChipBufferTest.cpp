#include "files/ChipBuffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/SourceSize.h"

namespace zevode {

namespace {

const std::string kTooMuch = "Zuviele Daten für diesen Baustein !";
const std::string kBufferWrite = "Pufferdatei konnte nicht geschrieben werden !";

std::string Erased(size_t size) { return std::string(size, '\xFF'); }

TEST(ChipBufferTest, BinarySourcesAreMeasuredAgainstTheChip) {
  struct Case {
    const char* name;
    size_t length;
    int result;
    uint32_t highestAddress;
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"exactly MemorySize", 64, kOk, 63, {}},
      {"one byte more", 65, kFileError, 64, {kTooMuch}},
      {"one byte", 1, kOk, 0, {}},
      {"empty", 0, kFileError, 12345, {"Dateilänge ist NULL !\n\nDie Datei enthält keine Daten !"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilesFixture f(64);
    f.session.files.HighestAddress = 12345;
    f.UseDataFile(std::string(c.length, '\xCC'), "data.bin");
    EXPECT_EQ(MeasureBinaryFile(f.session), c.result);
    EXPECT_EQ(f.session.files.ByteCount, c.length);
    EXPECT_EQ(f.session.files.HighestAddress, c.highestAddress);
    EXPECT_EQ(f.ui.Notices(), c.notices);
  }
}

TEST(ChipBufferTest, HexSourcesMustFitTheChip) {
  struct Case {
    uint32_t highestAddress;
    uint32_t byteCount;
    int result;
  };
  for (const Case& c : {Case{63, 64, kOk}, Case{64, 1, kFileError}, Case{10, 65, kFileError}, Case{0, 0, kOk}}) {
    FilesFixture f(64);
    f.session.files.HighestAddress = c.highestAddress;
    f.session.files.ByteCount = c.byteCount;
    EXPECT_EQ(CheckHexSize(f.session), c.result);
    EXPECT_EQ(f.ui.Notices().size(), c.result == kOk ? 0u : 1u);
  }
}

// DetectFormat, CheckHexSize and PrepareChipBuffer as programming runs them.
int BuildImage(FilesFixture& f) {
  const HexFormat format = DetectFormat(f.session);
  if (format == HexFormat::None || format == HexFormat::Binary) return -1;
  if (CheckHexSize(f.session) != kOk) return kFileError;
  return PrepareChipBuffer(f.session, format);
}

TEST(ChipBufferTest, TheImageHoldsTheRecordsAndErasedCellsElsewhere) {
  struct Case {
    const char* name;
    std::string hex;
    int result;
    std::string image;  // empty: not checked
    std::vector<std::string> notices;
  };
  const std::string sixteen = ":10000000000102030405060708090A0B0C0D0E0F78\n";
  std::string firstSixteen;
  for (int i = 0; i < 16; ++i) firstSixteen += static_cast<char>(i);
  const Case cases[] = {
      {"records at 0x00 to 0x0F", sixteen + ":00000001FF\n", kOk, firstSixteen + Erased(48), {}},
      {"highest record ends at MemorySize - 1", ":10003000CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC00\n:00000001FF\n", kOk,
       Erased(48) + std::string(16, '\xCC'), {}},
      {"a record reaching MemorySize", ":10003100CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCFF\n:00000001FF\n", kFileError, "",
       {kTooMuch}},
      {"the later record wins", sixteen + ":01000500AA50\n:00000001FF\n", kOk,
       firstSixteen.substr(0, 5) + "\xAA" + firstSixteen.substr(6) + Erased(48), {}},
      {"records in any order", ":01003F0011AF\n" + sixteen + ":00000001FF\n", kOk,
       firstSixteen + Erased(47) + "\x11", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilesFixture f(64);
    f.UseDataFile(c.hex);
    EXPECT_EQ(BuildImage(f), c.result);
    EXPECT_EQ(f.ui.Notices(), c.notices);
    if (!c.image.empty()) {
      EXPECT_EQ(f.dir.Read(kChipBufferName), c.image);
    }
    f.session.files.CloseAll();
  }
}

TEST(ChipBufferTest, TheFillReportsTheReadersFailureAndKeepsTheImageOnDisk) {
  FilesFixture f(64);
  f.UseDataFile(":10000000000102030405060708090A0B0C0D0E0F78\n:0100100011DF\n:00000001FF\n");
  f.session.files.ByteCount = 17;
  EXPECT_EQ(PrepareChipBuffer(f.session, HexFormat::Intel8), kFileError);
  EXPECT_EQ(f.ui.Notices(),
            (std::vector<std::string>{"Prüfsumme der HEX-Zeile 2 stimmt nicht !\n\nGelesen 0x00DF\nBerechnet 0x00DE\n",
                                      "Fehler beim Lesen der Hex-Datei !"}));
  EXPECT_FALSE(f.session.files.InputFile);
  EXPECT_FALSE(f.session.files.OutputFile);
  EXPECT_TRUE(f.dir.Exists(kChipBufferName));
}

TEST(ChipBufferTest, TheFillShowsItsStatusAndMovesTheBarForward) {
  FilesFixture f(1024);
  std::string hex;
  for (int line = 0; line < 32; ++line) {
    hex += Formatted(":20%04X00", line * 32);
    uint32_t sum = 0x20 + ((line * 32) >> 8) + ((line * 32) & 0xFF);
    for (int i = 0; i < 32; ++i) {
      hex += "CC";
      sum += 0xCC;
    }
    hex += Formatted("%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
  }
  f.UseDataFile(hex + ":00000001FF\n");
  ASSERT_EQ(BuildImage(f), kOk);
  EXPECT_EQ(f.dir.Read(kChipBufferName), std::string(1024, '\xCC'));
  EXPECT_EQ(f.ui.CallsStartingWith("SetStatusText"),
            (std::vector<std::string>{"SetStatusText Lese Daten", "SetStatusText Erstelle TEMP-Datei"}));
  EXPECT_EQ(f.ui.progressMaximum, 50);
  std::vector<int> positions;
  for (const std::string& call : f.ui.CallsStartingWith("SetProgressPosition ")) {
    positions.push_back(std::stoi(call.substr(20)));
  }
  ASSERT_EQ(positions.size(), 33u);
  for (size_t i = 0; i + 1 < 32; ++i) EXPECT_LT(positions[i], positions[i + 1]);
  EXPECT_EQ(positions[31], 51);  // 1024 bytes at 20 bytes per step
  EXPECT_EQ(positions.back(), 0);
}

TEST(ChipBufferTest, TheImageLivesInTheStartUpDirectory) {
  FilesFixture f(64);
  ::mkdir(f.dir.File("elsewhere").c_str(), 0700);
  f.UseDataFile(":0100000011EE\n:00000001FF\n", "elsewhere/data.hex");
  ASSERT_EQ(BuildImage(f), kOk);
  EXPECT_EQ(f.session.files.ChipBufferPath, f.dir.File("eepromtemp.tmp"));
  EXPECT_EQ(f.dir.Read("eepromtemp.tmp"), std::string("\x11") + Erased(63));
  EXPECT_FALSE(f.dir.Exists("elsewhere/eepromtemp.tmp"));
  // The image is what programming then reads.
  ASSERT_TRUE(f.session.files.InputFile);
  EXPECT_EQ(ReadBlock(f.session, 65536), kOk);
  EXPECT_EQ(f.session.files.BlockFill, 64u);
}

TEST(ChipBufferTest, DeleteTempDecidesWhetherTheImageSurvives) {
  for (int deleteTemp : {1, 0}) {
    for (StatusCode programmed : {kOk, kCancelled}) {
      SCOPED_TRACE("DeleteTemp " + std::to_string(deleteTemp) + ", result " + std::to_string(programmed));
      FilesFixture f(64);
      f.session.settings.DeleteTemp = deleteTemp;
      f.UseDataFile(":0100000011EE\n:00000001FF\n");
      ASSERT_EQ(BuildImage(f), kOk);
      EXPECT_EQ(ReleaseChipBuffer(f.session, programmed), programmed);
      EXPECT_FALSE(f.session.files.InputFile);
      EXPECT_EQ(f.dir.Exists(kChipBufferName), deleteTemp == 0);
      if (deleteTemp == 0) {
        EXPECT_EQ(f.dir.Read(kChipBufferName), std::string("\x11") + Erased(63));
      }
      EXPECT_TRUE(f.ui.Notices().empty());
    }
  }
}

TEST(ChipBufferTest, AFailedDeletionReplacesTheResult) {
  FilesFixture f(64);
  EXPECT_EQ(ReleaseChipBuffer(f.session, kOk), kChipBufferDelete);
  EXPECT_EQ(f.ui.Notices(), std::vector<std::string>{FileErrorNotice(f.dir.File(kChipBufferName),
                                                                     "Datei oder Verzeichnis existiert nicht")});
}

TEST(ChipBufferTest, AChipBufferThatCannotBeWrittenIsNeverReportedGood) {
  // eepromtemp.tmp is a directory.
  FilesFixture f(64);
  const std::string image = f.dir.File(kChipBufferName);
  ::mkdir(image.c_str(), 0700);
  f.UseDataFile(":0100000011EE\n:00000001FF\n");
  EXPECT_EQ(BuildImage(f), kChipBufferWrite);
  EXPECT_FALSE(f.session.files.InputFile);
  EXPECT_FALSE(f.session.files.OutputFile);
  EXPECT_EQ(f.ui.Notices(), std::vector<std::string>{FileErrorNotice(image, "Zugriff verweigert")});
}

// Whatever stands at the buffer's name is never written through: the buffer
// is a new file, and only a buffer of this user's own from an earlier run
// gives way to it.
TEST(ChipBufferTest, APlantedLinkIsNeverWrittenThrough) {
  struct Case {
    const char* name;
    const char* victim;  // the file a link points to, its contents before; nullptr: missing
    bool foreign;        // the link belongs to another user (needs root)
  };
  const Case cases[] = {
      {"a link to a file", "precious", false},
      {"a link that points nowhere", nullptr, false},
      {"another user's link", "precious", true},
      {"a link to a full disk", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.foreign && ::geteuid() != 0) {
      std::printf("skipped \"%s\": only root can give a link to another user\n", c.name);
      continue;
    }
    FilesFixture f(64);
    const std::string image = f.dir.File(kChipBufferName);
    const bool fullDisk = std::string(c.name) == "a link to a full disk";
    if (c.victim != nullptr) f.dir.Write("victim.bin", c.victim);
    ASSERT_EQ(::symlink(fullDisk ? "/dev/full" : f.dir.File("victim.bin").c_str(), image.c_str()), 0);
    if (c.foreign) {
      ASSERT_EQ(::lchown(image.c_str(), 65534, 65534), 0);
    }
    f.UseDataFile(":0100000011EE\n:00000001FF\n");
    EXPECT_EQ(BuildImage(f), kChipBufferWrite);
    EXPECT_FALSE(f.session.files.InputFile);
    EXPECT_FALSE(f.session.files.OutputFile);
    EXPECT_EQ(f.ui.Notices(), std::vector<std::string>{FileErrorNotice(image, "Datei existiert schon")});
    if (c.victim != nullptr) {
      EXPECT_EQ(f.dir.Read("victim.bin"), c.victim);
    } else {
      EXPECT_FALSE(f.dir.Exists("victim.bin"));
    }
  }
}

TEST(ChipBufferTest, ABufferLeftByAnEarlierRunIsReplacedNotRewritten) {
  FilesFixture f(64);
  // The old buffer shares its file with another name: rewriting it in place
  // would change that file too.
  f.dir.Write(kChipBufferName, "left over");
  ASSERT_EQ(::link(f.dir.File(kChipBufferName).c_str(), f.dir.File("other.bin").c_str()), 0);
  f.UseDataFile(":0100000011EE\n:00000001FF\n");
  ASSERT_EQ(BuildImage(f), kOk);
  EXPECT_TRUE(f.ui.Notices().empty());
  EXPECT_EQ(f.dir.Read(kChipBufferName), std::string("\x11") + Erased(63));
  EXPECT_EQ(f.dir.Read("other.bin"), "left over");
}

TEST(ChipBufferTest, RecordWritesThatFailEndTheFill) {
  struct Case {
    const char* name;
    std::function<std::FILE*()> open;
    std::vector<std::string> notices;
  };
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);
  FilesFixture f(64);
  const std::string image = f.dir.File(kChipBufferName);
  f.dir.Write(kChipBufferName, Erased(64));
  const Case cases[] = {
      {"seek on a pipe", [&] { return ::fdopen(pipeEnds[1], "w"); },
       {FileErrorNotice(image, "Ungültiges SEEK-Kommando")}},
      {"write on a read-only stream", [&] { return std::fopen(image.c_str(), "rb"); },
       {kBufferWrite, FileErrorNotice(image, "Ungültiges Dateihandle")}},
      // The records fit the stream's buffer; the disk is found full when the
      // fill makes sure that they reached it.
      {"full disk behind a buffer", [] { return std::fopen("/dev/full", "wb"); },
       {kBufferWrite, FileErrorNotice(image, "Kein Platz mehr auf dem Gerät")}},
  };
  f.UseDataFile(":0100000011EE\n:00000001FF\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.ui.calls.clear();
    f.session.files.ChipBufferPath = image;
    f.session.files.OutputFile.reset(c.open());
    ASSERT_TRUE(f.session.files.OutputFile);
    f.session.files.InputFile = OpenStream(f.session.settings.LastFilePath, "r");
    f.session.files.ByteCount = 1;
    EXPECT_EQ(FillChipBuffer(f.session, HexFormat::Intel8), kChipBufferWrite);
    EXPECT_EQ(f.ui.Notices(), c.notices);
    EXPECT_FALSE(f.session.files.OutputFile);
    f.session.files.CloseAll();
  }
}

}  // namespace

}  // namespace zevode
