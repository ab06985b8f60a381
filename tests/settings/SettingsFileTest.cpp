#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/ChildProcess.h"
#include "session/Session.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

const std::string kPortMessage =
    "MessageBox[OK] Portadresse in\n'KORVEX.INI'\nkann nicht stimmen!!\n\nNehme Standardwert von 0x378.";

std::string HexLenMessage(int value) {
  return "MessageBox[OK] Der Wert für die Länge der HEX-Zeilen ist größer 254 oder kleiner 2.\nEingetragene Länge " +
         std::to_string(value) + "\n\nWert geändert auf Standardwert = 32 Datenbytes";
}

struct LoadCase {
  const char* name;
  std::string ini;  // empty: no file at all
  std::function<void(const Settings&)> check;
  std::vector<std::string> calls;  // every call of the load, beeps included
};

TEST(SettingsFileTest, LoadAppliesEachKeysRule) {
  const LoadCase cases[] = {
      {"no file: every default, no message", "",
       [](const Settings& s) {
         EXPECT_EQ(s.PortAdress, 0x378u);
         EXPECT_EQ(s.StatusPort, 0x379u);
         EXPECT_EQ(s.ControlPort, 0x37Au);
         EXPECT_EQ(s.TimeOut, 1000000u);
         EXPECT_EQ(s.TimeBaseKorr, 85);
         EXPECT_EQ(s.SearchHardware, 2);
         EXPECT_EQ(s.DebugNT, 0);
         EXPECT_EQ(s.MessageBeap, 1);
         EXPECT_EQ(s.XKoord, 10);
         EXPECT_EQ(s.YKoord, 10);
         EXPECT_EQ(s.Verify, 1);
         EXPECT_EQ(s.Erase, 1);
         EXPECT_EQ(s.WriteProtection, 1);
         EXPECT_EQ(s.PageWrite, 1);
         EXPECT_EQ(s.TestChecksum, 1);
         EXPECT_EQ(s.FFSave, 0);
         EXPECT_EQ(s.ShowDeviceData, 0);
         EXPECT_EQ(s.DeleteTemp, 1);
         EXPECT_EQ(s.ManufIndex, 0);
         EXPECT_EQ(s.DeviceIndex, 0);
         EXPECT_EQ(s.HexLineLen, 32);
         EXPECT_EQ(s.DataFormat, 1);
         EXPECT_EQ(s.ReadFilter, 1);
         EXPECT_EQ(s.IdCheck, kIdCheckUnset);
         EXPECT_EQ(s.LastFileName, "tmp");
       },
       {}},
      {"0x3BC", "[Hardware]\nPortAdress=0x3BC\n", [](const Settings& s) { EXPECT_EQ(s.PortAdress, 0x3BCu); }, {}},
      {"byte-order mark before the first section", "\xEF\xBB\xBF[Hardware]\r\nPortAdress=3bc\r\nMessageBeap=0\r\n",
       [](const Settings& s) {
         EXPECT_EQ(s.PortAdress, 0x3BCu);
         EXPECT_EQ(s.MessageBeap, 0);
       },
       {}},
      {"3bc", "[Hardware]\nPortAdress=3bc\n",
       [](const Settings& s) {
         EXPECT_EQ(s.PortAdress, 0x3BCu);
         EXPECT_EQ(s.StatusPort, 0x3BDu);
         EXPECT_EQ(s.ControlPort, 0x3BEu);
       },
       {}},
      {"400 accepted", "[Hardware]\nPortAdress=400\n", [](const Settings& s) { EXPECT_EQ(s.PortAdress, 0x400u); },
       {}},
      // The port message comes before MessageBeap is read: never a beep.
      {"1FF refused", "[Hardware]\nPortAdress=1FF\nMessageBeap=1\n",
       [](const Settings& s) { EXPECT_EQ(s.PortAdress, 0x378u); }, {kPortMessage}},
      {"401 refused", "[Hardware]\nPortAdress=401\n", [](const Settings& s) { EXPECT_EQ(s.ControlPort, 0x37Au); },
       {kPortMessage}},
      {"not hexadecimal", "[Hardware]\nPortAdress=zz\n", [](const Settings& s) { EXPECT_EQ(s.PortAdress, 0x378u); },
       {kPortMessage}},
      {"HexLineLen 33 rounds down", "[ZEVode INI-Section]\nHexLineLen=33\n",
       [](const Settings& s) { EXPECT_EQ(s.HexLineLen, 32); }, {}},
      {"HexLineLen 254", "[ZEVode INI-Section]\nHexLineLen=254\n",
       [](const Settings& s) { EXPECT_EQ(s.HexLineLen, 254); }, {}},
      {"HexLineLen 255 beeps with MessageBeap 1", "[ZEVode INI-Section]\nHexLineLen=255\n",
       [](const Settings& s) { EXPECT_EQ(s.HexLineLen, 32); }, {"Beep", HexLenMessage(255)}},
      {"HexLineLen 256 silent with MessageBeap 0", "[Hardware]\nMessageBeap=0\n[ZEVode INI-Section]\nHexLineLen=256\n",
       [](const Settings& s) { EXPECT_EQ(s.HexLineLen, 32); }, {HexLenMessage(256)}},
      {"HexLineLen 1", "[Hardware]\nMessageBeap=0\n[ZEVode INI-Section]\nHexLineLen=1\n",
       [](const Settings& s) { EXPECT_EQ(s.HexLineLen, 32); }, {HexLenMessage(1)}},
      {"TimeOut 5000 raised", "[Hardware]\nTimeOut=5000\n", [](const Settings& s) { EXPECT_EQ(s.TimeOut, 1000000u); },
       {}},
      {"TimeOut -1 is unsigned", "[Hardware]\nTimeOut=-1\n",
       [](const Settings& s) { EXPECT_EQ(s.TimeOut, 4294967295u); }, {}},
      {"TimeBaseKorr 0", "[Hardware]\nTimeBaseKorr=0\n", [](const Settings& s) { EXPECT_EQ(s.TimeBaseKorr, 85); }, {}},
      {"TimeBaseKorr 101", "[Hardware]\nTimeBaseKorr=101\n", [](const Settings& s) { EXPECT_EQ(s.TimeBaseKorr, 85); },
       {}},
      {"TimeBaseKorr 1", "[Hardware]\nTimeBaseKorr=1\n", [](const Settings& s) { EXPECT_EQ(s.TimeBaseKorr, 1); }, {}},
      {"SearchHardware 6", "[Hardware]\nSearchHardware=6\n",
       [](const Settings& s) { EXPECT_EQ(s.SearchHardware, 2); }, {}},
      {"SearchHardware 5", "[Hardware]\nSearchHardware=5\n",
       [](const Settings& s) { EXPECT_EQ(s.SearchHardware, 5); }, {}},
      {"MessageBeap 7", "[Hardware]\nMessageBeap=7\n", [](const Settings& s) { EXPECT_EQ(s.MessageBeap, 1); }, {}},
      {"window position", "[ZEVode INI-Section]\nX-Koord=1025\nY-Koord=-1\n",
       [](const Settings& s) {
         EXPECT_EQ(s.XKoord, 10);
         EXPECT_EQ(s.YKoord, 10);
       },
       {}},
      {"window position at its limits", "[ZEVode INI-Section]\nX-Koord=1024\nY-Koord=768\n",
       [](const Settings& s) {
         EXPECT_EQ(s.XKoord, 1024);
         EXPECT_EQ(s.YKoord, 768);
       },
       {}},
      {"negative indexes", "[ZEVode INI-Section]\nManufIndex=-3\nDeviceIndex=-3\n",
       [](const Settings& s) {
         EXPECT_EQ(s.ManufIndex, 1);
         EXPECT_EQ(s.DeviceIndex, 0);
       },
       {}},
      {"flags", "[ZEVode INI-Section]\nFFSave=2\nVerify=2\nShowDeviceData=2\nErase=0\nPageWrite=-1\n",
       [](const Settings& s) {
         EXPECT_EQ(s.FFSave, 0);
         EXPECT_EQ(s.Verify, 1);
         EXPECT_EQ(s.ShowDeviceData, 0);
         EXPECT_EQ(s.Erase, 0);
         EXPECT_EQ(s.PageWrite, 1);
       },
       {}},
      {"DataFormat and ReadFilter out of range", "[ZEVode INI-Section]\nDataFormat=10\nReadFilter=4\n",
       [](const Settings& s) {
         EXPECT_EQ(s.DataFormat, 1);
         EXPECT_EQ(s.ReadFilter, 1);
       },
       {}},
      {"IdCheck off", "[ZEVode INI-Section]\nIdCheck=0\n", [](const Settings& s) { EXPECT_EQ(s.IdCheck, 0); }, {}},
      {"IdCheck on", "[ZEVode INI-Section]\nIdCheck=1\n", [](const Settings& s) { EXPECT_EQ(s.IdCheck, 1); }, {}},
      {"IdCheck neither: as if not set", "[ZEVode INI-Section]\nIdCheck=2\n",
       [](const Settings& s) { EXPECT_EQ(s.IdCheck, kIdCheckUnset); }, {}},
      {"a LastFile with its own directory loses it",
       "[ZEVode INI-Section]\nDataPath=/data/\nLastFile=/old/name.bin\n",
       [](const Settings& s) {
         EXPECT_EQ(s.DataPath, "/data/");
         EXPECT_EQ(s.LastFilePath, "/data/name.bin");
         EXPECT_EQ(s.LastFileName, "name.bin");
       },
       {}},
      {"both messages in order", "[Hardware]\nPortAdress=10\n[ZEVode INI-Section]\nHexLineLen=300\n",
       [](const Settings& s) { EXPECT_EQ(s.PortAdress, 0x378u); }, {kPortMessage, "Beep", HexLenMessage(300)}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.ini.empty()) dir.Write("KORVEX.INI", c.ini);
    ScriptedFeedback ui;
    Session session(ui, dir.MakeEnvironment());
    LoadSettings(session);
    EXPECT_EQ(session.settings.IniPath, dir.File("KORVEX.INI"));
    c.check(session.settings);
    EXPECT_EQ(ui.calls, c.calls);
  }
}

TEST(SettingsFileTest, DefaultDataFileIsTmpInTheHomeDirectory) {
  TempDir dir;
  ScriptedFeedback ui;
  Session session(ui, dir.MakeEnvironment());
  LoadSettings(session);
  EXPECT_EQ(session.settings.DataPath, dir.File("home/"));
  EXPECT_EQ(session.settings.LastFilePath, dir.File("home/tmp"));
}

TEST(SettingsFileTest, SaveWritesEveryKeyInOrderAndKeepsTheRest) {
  TempDir dir;
  dir.Write("KORVEX.INI",
            "; my programmer\n"
            "[Simulator]\n"
            "Enabled=1\n"
            "[Hardware]\n"
            "DebugNT=1\n"
            "PortAdress=378\n");
  ScriptedFeedback ui;
  Session session(ui, dir.MakeEnvironment());
  LoadSettings(session);
  Settings& s = session.settings;
  s.SetPortAdress(0x3BC);
  s.TimeOut = 20000;
  s.XKoord = 120;
  s.YKoord = 80;
  s.Erase = 0;
  s.LastFilePath = "/data/sub/test.hex";
  s.LastFileName = "test.hex";
  s.DataPath = "/elsewhere/";
  SaveSettings(session);
  EXPECT_EQ(dir.Read("KORVEX.INI"),
            "; my programmer\n"
            "[Simulator]\n"
            "Enabled=1\n"
            "[Hardware]\n"
            "DebugNT=1\n"
            "PortAdress=3bc\n"
            "SearchHardware=2\n"
            "TimeOut=20000\n"
            "TimeBaseKorr=85\n"
            "MessageBeap=1\n"
            "\n"
            "[ZEVode INI-Section]\n"
            "Verify=1\n"
            "FFSave=0\n"
            "X-Koord=120\n"
            "Y-Koord=80\n"
            "DataFormat=1\n"
            "ManufIndex=0\n"
            "DeviceIndex=0\n"
            "DeleteTemp=1\n"
            "TestChecksum=1\n"
            "ShowDeviceData=0\n"
            "HexLineLen=32\n"
            "Erase=0\n"
            "WriteProtection=1\n"
            "PageWrite=1\n"
            "ReadFilter=1\n"
            "DataPath=/data/sub/\n"
            "LastFile=test.hex\n");

  // DebugNT set by hand survives, and the saved values load again.
  ScriptedFeedback again;
  Session reloaded(again, dir.MakeEnvironment());
  LoadSettings(reloaded);
  EXPECT_EQ(reloaded.settings.DebugNT, 1);
  EXPECT_EQ(reloaded.settings.PortAdress, 0x3BCu);
  EXPECT_EQ(reloaded.settings.TimeOut, 1000000u);  // raised again at load
  EXPECT_EQ(reloaded.settings.LastFilePath, "/data/sub/test.hex");
  EXPECT_TRUE(again.calls.empty());
}

TEST(SettingsFileTest, OldMacFileIsReadAndKeepsItsLineEnds) {
  TempDir dir;
  dir.Write("KORVEX.INI", "[Hardware]\rPortAdress=3bc\rMessageBeap=0\r[ZEVode INI-Section]\rErase=0\rManufIndex=4\r");
  ScriptedFeedback ui;
  Session session(ui, dir.MakeEnvironment());
  LoadSettings(session);
  EXPECT_EQ(session.settings.PortAdress, 0x3BCu);
  EXPECT_EQ(session.settings.MessageBeap, 0);
  EXPECT_EQ(session.settings.Erase, 0);
  EXPECT_EQ(session.settings.ManufIndex, 4);
  session.settings.LastFilePath = "/data/rom.bin";
  SaveSettings(session);
  const std::string saved = dir.Read("KORVEX.INI");
  EXPECT_EQ(saved.find('\n'), std::string::npos);
  EXPECT_NE(saved.find("\rErase=0\rManufIndex=4\r"), std::string::npos);
  EXPECT_TRUE(saved.ends_with("\rDataPath=/data/\rLastFile=rom.bin\r"));
}

// A file name may hold a line feed; stored as it is it would add sections
// of its own to the settings.
TEST(SettingsFileTest, AFileNameWithALineEndIsNotWritten) {
  TempDir dir;
  dir.Write("KORVEX.INI", "[Hardware]\nPortAdress=378\n[ZEVode INI-Section]\nDataPath=/data/\nLastFile=old.bin\n");
  ScriptedFeedback ui;
  Session session(ui, dir.MakeEnvironment());
  LoadSettings(session);
  session.settings.LastFilePath = "/data/evil\n[Hardware]\nPortAdress=1FF\n.hex";
  SaveSettings(session);
  const std::string saved = dir.Read("KORVEX.INI");
  EXPECT_EQ(saved.find("1FF"), std::string::npos);
  EXPECT_NE(saved.find("\nDataPath=/data/\nLastFile=old.bin\nVerify=1\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("[Hardware]"), saved.rfind("[Hardware]"));
}

// The recent data files live in a section of their own after the specified
// ones; a path that the reading would trim is quoted (a quote inside
// needs none), one with a line end
// is left out, and the saved list loads again as it was.
TEST(SettingsFileTest, RecentFilesAreSavedInTheirOwnSection) {
  TempDir dir;
  const std::string specified =
      "[Hardware]\n"
      "PortAdress=378\n"
      "SearchHardware=2\n"
      "TimeOut=1000000\n"
      "TimeBaseKorr=85\n"
      "MessageBeap=1\n"
      "[ZEVode INI-Section]\n"
      "Verify=1\n"
      "FFSave=0\n"
      "X-Koord=10\n"
      "Y-Koord=10\n"
      "DataFormat=1\n"
      "ManufIndex=0\n"
      "DeviceIndex=0\n"
      "DeleteTemp=1\n"
      "TestChecksum=1\n"
      "ShowDeviceData=0\n"
      "HexLineLen=32\n"
      "Erase=1\n"
      "WriteProtection=1\n"
      "PageWrite=1\n"
      "ReadFilter=1\n"
      "DataPath=/data/\n"
      "LastFile=rom.bin\n";
  dir.Write("KORVEX.INI", specified);
  ScriptedFeedback ui;
  Session session(ui, dir.MakeEnvironment());
  LoadSettings(session);
  EXPECT_TRUE(session.settings.RecentFiles.empty());
  session.settings.RecentFiles = {"/data/rom.bin", "/data/evil\n[Hardware]\nPortAdress=1FF\n.hex", " /lead.bin",
                                  "/data/\"quoted\"", "/data/old.hex"};
  SaveSettings(session);
  EXPECT_EQ(dir.Read("KORVEX.INI"), specified +
                                        "\n"
                                        "[Zuletzt]\n"
                                        "Datei1=/data/rom.bin\n"
                                        "Datei2=\" /lead.bin\"\n"
                                        "Datei3=/data/\"quoted\"\n"
                                        "Datei4=/data/old.hex\n");

  ScriptedFeedback again;
  Session reloaded(again, dir.MakeEnvironment());
  LoadSettings(reloaded);
  EXPECT_EQ(reloaded.settings.RecentFiles,
            (std::vector<std::string>{"/data/rom.bin", " /lead.bin", "/data/\"quoted\"", "/data/old.hex"}));
  EXPECT_EQ(reloaded.settings.PortAdress, 0x378u);
  EXPECT_TRUE(again.calls.empty());

  // A shorter list empties the keys it no longer fills; nothing else moves.
  reloaded.settings.RecentFiles = {"/data/new.bin"};
  SaveSettings(reloaded);
  EXPECT_EQ(dir.Read("KORVEX.INI"), specified +
                                        "\n"
                                        "[Zuletzt]\n"
                                        "Datei1=/data/new.bin\n"
                                        "Datei2=\n"
                                        "Datei3=\n"
                                        "Datei4=\n");
}

TEST(SettingsFileTest, RecentFilesLoadOnceMostRecentFirst) {
  struct Case {
    const char* name;
    std::string section;  // appended to the specified settings
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"no section", "", {}},
      {"in order", "[Zuletzt]\nDatei1=/a.bin\nDatei2=/b.hex\nDatei3=/c.bin\nDatei4=/d.bin\n",
       {"/a.bin", "/b.hex", "/c.bin", "/d.bin"}},
      {"keys in any order and case", "[zuletzt]\ndatei3=/c.bin\nDATEI1=/a.bin\n", {"/a.bin", "/c.bin"}},
      {"empty keys are skipped", "[Zuletzt]\nDatei1=\nDatei2=/b.hex\nDatei3=\n", {"/b.hex"}},
      {"a repeated path counts where it is most recent", "[Zuletzt]\nDatei1=/a.bin\nDatei2=/b.bin\nDatei3=/a.bin\n",
       {"/a.bin", "/b.bin"}},
      {"no more than four", "[Zuletzt]\nDatei1=/a.bin\nDatei2=/b.bin\nDatei3=/c.bin\nDatei4=/d.bin\nDatei5=/e.bin\n",
       {"/a.bin", "/b.bin", "/c.bin", "/d.bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("KORVEX.INI", "[ZEVode INI-Section]\nDataPath=/data/\nLastFile=rom.bin\n" + c.section);
    ScriptedFeedback ui;
    Session session(ui, dir.MakeEnvironment());
    LoadSettings(session);
    EXPECT_EQ(session.settings.RecentFiles, c.files);
    EXPECT_EQ(session.settings.LastFilePath, "/data/rom.bin");
    EXPECT_TRUE(ui.calls.empty());
  }
}

// A KORVEX.INI that cannot be read (a FIFO, a device, a directory, no read
// permission) is neither waited for nor replaced.
TEST(SettingsFileTest, SettingsThatAreNoRegularFileAreNeitherReadNorReplaced) {
  TempDir dir;
  ::mkfifo(dir.File("KORVEX.INI").c_str(), 0644);
  const int result = RunInChild(WithinMemoryAndTime(1L << 30, 5), [&] {
    ScriptedFeedback ui;
    Session session(ui, dir.MakeEnvironment());
    LoadSettings(session);
    SaveSettings(session);
    return ui.calls.empty() && session.settings.PortAdress == 0x378 ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("KORVEX.INI")));
}

}  // namespace

}  // namespace zevode
