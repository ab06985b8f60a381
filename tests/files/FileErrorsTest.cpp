#include "files/FileErrors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/ChipBuffer.h"
#include "files/SourceSize.h"

namespace zevode {

namespace {

TEST(FileErrorsTest, LinuxErrorNumbersAreMatchedByMeaning) {
  struct Case {
    int error;
    const char* text;
  };
  const Case cases[] = {
      {ENOENT, "Datei oder Verzeichnis existiert nicht"},
      {EACCES, "Zugriff verweigert"},
      {EPERM, "Zugriff verweigert"},
      {EISDIR, "Zugriff verweigert"},
      {ENOSPC, "Kein Platz mehr auf dem Gerät"},
      {EEXIST, "Datei existiert schon"},
      {EROFS, "Read only Dateisystem"},
      {EMFILE, "Zu viele Dateien offen"},
      {ENFILE, "Zu viele Dateien offen"},
      {ENOTDIR, "Pfad nicht gefunden"},
      {EBADF, "Ungültiges Dateihandle"},
      {ESPIPE, "Ungültiges SEEK-Kommando"},
      {EIO, "Eingabe/Ausgabe Fehler"},
      {EINVAL, "Ungültiges Argument"},
      {EBUSY, "Resource ist beschäftigt"},
      {0, " "},
      {ENOTTY, "Unbekannter Fehler"},  // 25, "Unix only" in the old numbering
      {-1, "Unbekannter Fehler"},
      {4711, "Unbekannter Fehler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.error));
    EXPECT_STREQ(FileErrorText(c.error), c.text);
  }
  // No Linux number lands on a text that only made sense elsewhere.
  for (int error = 0; error < 200; ++error) EXPECT_STRNE(FileErrorText(error), "Unix only") << error;
  EXPECT_STREQ(FileErrorTexts[0], " ");
  EXPECT_STREQ(FileErrorTexts[28], "Kein Platz mehr auf dem Gerät");
  EXPECT_STREQ(FileErrorTexts[48], " ");
}

TEST(FileErrorsTest, TheNoticeNamesThePathAndTheCause) {
  FilesFixture f;
  f.session.settings.MessageBeap = 1;  // the plain notice never beeps
  f.session.settings.LastFilePath = "/daten/chip.hex";
  ShowDataFileError(f.session, ENOSPC);
  ShowFileError(f.session, "/start/eepromtemp.tmp", ENOENT);
  EXPECT_EQ(f.ui.calls,
            (std::vector<std::string>{
                "PlainNotice Fehler beim Öffnen der Datei\n\n/daten/chip.hex\n\nKein Platz mehr auf dem Gerät",
                "PlainNotice Fehler beim Öffnen der Datei\n\n/start/eepromtemp.tmp\n\nDatei oder Verzeichnis existiert "
                "nicht"}));
}

TEST(FileErrorsTest, ADataFileThatCannotBeUsedIsReportedNeverRead) {
  struct Case {
    const char* name;
    bool directory;
  };
  for (const Case& c : {Case{"missing file", false}, Case{"a directory", true}}) {
    SCOPED_TRACE(c.name);
    FilesFixture f(64);
    const std::string path = f.dir.File("daten");
    if (c.directory) ::mkdir(path.c_str(), 0700);
    f.session.settings.LastFilePath = path;
    const std::string notice =
        FileErrorNotice(path, c.directory ? "Zugriff verweigert" : "Datei oder Verzeichnis existiert nicht");

    EXPECT_EQ(DetectFormat(f.session), kNoFormat);
    EXPECT_EQ(MeasureBinaryFile(f.session), kFileError);
    EXPECT_EQ(PrepareChipBuffer(f.session, HexFormat::Intel8), kFileError);
    EXPECT_EQ(f.ui.Notices(), (std::vector<std::string>{notice, notice, notice}));
    EXPECT_FALSE(f.session.files.InputFile);
    EXPECT_FALSE(f.dir.Exists(kChipBufferName));
  }
}

TEST(FileErrorsTest, ReadBlockReadsBlocksAndReportsReadErrors) {
  FilesFixture f;
  f.UseDataFile(std::string(70000, '\xCC'), "data.bin");
  f.session.files.InputFile = OpenStream(f.session.settings.LastFilePath, "rb");
  std::vector<uint32_t> fills;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ReadBlock(f.session, 65536), kOk);
    fills.push_back(f.session.files.BlockFill);
  }
  EXPECT_EQ(fills, (std::vector<uint32_t>{65536, 4464, 0}));
  EXPECT_EQ(f.session.files.BlockBuffer[4463], 0xCC);
  EXPECT_TRUE(f.ui.calls.empty());

  // A stream on a directory opens, but every read fails.
  f.session.settings.LastFilePath = f.dir.Path();
  f.session.files.InputFile.reset(std::fopen(f.dir.Path().c_str(), "rb"));
  ASSERT_TRUE(f.session.files.InputFile);
  EXPECT_EQ(ReadBlock(f.session, 65536), kFileError);
  EXPECT_EQ(f.session.files.BlockFill, 0u);
  EXPECT_EQ(f.ui.Notices(), std::vector<std::string>{FileErrorNotice(f.dir.Path(), "Zugriff verweigert")});
}

}  // namespace

}  // namespace zevode
