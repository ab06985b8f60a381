/*
 * Checks the device library reader. ReadLibraryNumber turns text into numbers, and ParseDeviceLine
 * checks each field, showing or suppressing notices. Times become loop counts through
 * TimeBaseKorr. Manufacturer headers and their flags are read, and lines longer than 2047
 * characters are split. SeekManufacturer and NextDevice scan one section, and LoadSelectedDevice
 * looks a chip up by index. Each case gets a temporary directory and a ScriptedFeedback that
 * records every UI call, so the notices shown can be compared exactly.
 */
#include "devices/DeviceLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "session/Session.h"
#include "base/StatusCode.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

class DeviceLibraryTest : public ::testing::Test {
 protected:
  DeviceLibraryTest() {
    // TimeBaseKorr 85 is the base the loop counts below are worked from.
    session.settings.IniPath = dir.File("KORVEX.INI");
    session.settings.TimeBaseKorr = 85;
  }

  // The tail of every validation message.
  std::string In() const { return dir.File("EEP_LIST.CSV") + "' Datei"; }

  // Opens the library and gathers names until NextManufacturer stops returning kOk. A new library
  // object is made on every call.
  std::vector<std::string> Manufacturers() {
    DeviceLibrary library(session);
    EXPECT_EQ(library.Open(), kOk);
    std::vector<std::string> names;
    std::string name;
    while (library.NextManufacturer(name) == kOk) names.push_back(name);
    return names;
  }

  TempDir dir;
  ScriptedFeedback ui;
  Session session{ui, dir.MakeEnvironment()};
};

TEST(ReadLibraryNumberTest, AutomaticBaseUnsigned32Bit) {
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"8192", 8192},        {"0x2000", 8192},        {"0X2000", 8192},    {"020000", 8192},
      {"08192", 0},          {"", 0},                 {"  \t12", 12},      {"12 ms", 12},
      {"0x1fZ", 31},         {"0x", 0},               {"0xg", 0},          {"0", 0},
      {"4294967295", 4294967295u}, {"4294967296", 4294967295u}, {"0x123456789", 4294967295u},
      {"-1", 4294967295u},   {"+7", 7},               {"abc", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadLibraryNumber(c.text), c.value);
  }
}

TEST_F(DeviceLibraryTest, ParseDeviceLineValidatesEachField) {
  using Check = std::function<void(const DeviceRecord&)>;
  const Check none = [](const DeviceRecord&) {};
  const std::string vppHigh = "Die Programmierspannung\nist viel zu groß !!\n\n in '";
  const std::string vccHigh = "Die Betriebsspannung\nist viel zu groß !!\n\n in '";
  const std::string tooLarge24 =
      "Der Baustein ist größer als die Gehäuseform DIP24\nadressieren kann (2kB) !\n\n in '";
  const struct {
    const char* name;
    std::string line;
    int result;
    std::vector<std::string> notices;
    Check check;
  } cases[] = {
      {"all fields", "CHIP1;DIP28;12000;5000;1000;10000;0x2000;64;1;1;Y\n", kOk, {},
       [](const DeviceRecord& d) {
         EXPECT_EQ(d.ChipName, "CHIP1");
         EXPECT_EQ(d.Package, 28);
         EXPECT_EQ(d.VppMillivolts, 12000u);
         EXPECT_EQ(d.VppCode, 120);
         EXPECT_EQ(d.VccMillivolts, 5000u);
         EXPECT_EQ(d.VccCode, 100);
         EXPECT_EQ(d.Programtime, 1000u);
         EXPECT_EQ(d.ProgramLoops, 11u);
         EXPECT_EQ(d.Erasetime, 10000u);
         EXPECT_EQ(d.EraseLoops, 117u);
         EXPECT_EQ(d.MemorySize, 8192u);
         EXPECT_EQ(d.Pagesize, 64u);
         EXPECT_EQ(d.ProtEn, 1);
         EXPECT_EQ(d.ProtDis, 1);
       }},
      {"DIP24 and DIP32", "A;DIP24;0;5000;0;0;2048;1;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.Package, 24); }},
      {"DIP32", "A;DIP32;0;5000;0;0;2048;1;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.Package, 32); }},
      {"lower-case package", "LOW;dip28;12000;5000;1000;10000;8192;64;1;1;Y\n", kInvalidDevice,
       {"LOW\n\nUnbekannte Gehäuseform\n\n in '" + In()}, none},
      {"package with a blank", "B;DIP28 ;12000;5000;1000;10000;8192;64;1;1;Y\n", kInvalidDevice,
       {"B\n\nUnbekannte Gehäuseform\n\n in '" + In()}, none},
      {"Vpp 25500", "V;DIP28;25500;5000;0;0;8192;64;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.VppCode, 255); }},
      {"Vpp 25501", "V;DIP28;25501;5000;0;0;8192;64;0;0;Y\n", kInvalidDevice, {"V\n\n" + vppHigh + In()}, none},
      {"Vpp -1", "V;DIP28;-1;5000;0;0;8192;64;0;0;Y\n", kInvalidDevice, {"V\n\n" + vppHigh + In()}, none},
      {"Vpp 0", "V;DIP28;0;5000;0;0;8192;64;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.VppCode, 0); }},
      {"Vcc 12750", "V;DIP28;0;12750;0;0;8192;64;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.VccCode, 255); }},
      {"Vcc 12751", "V;DIP28;0;12751;0;0;8192;64;0;0;Y\n", kInvalidDevice, {"V\n\n" + vccHigh + In()}, none},
      {"Vcc 0", "V;DIP28;0;0;0;0;8192;64;0;0;Y\n", kInvalidDevice,
       {"V\n\nDie Betriebsspannung ist 0 !!\n\n in '" + In()}, none},
      {"Vcc empty", "V;DIP28;0;;0;0;8192;64;0;0;Y\n", kInvalidDevice,
       {"V\n\nDie Betriebsspannung ist 0 !!\n\n in '" + In()}, none},
      {"Vcc 49", "V;DIP28;0;49;0;0;8192;64;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.VccCode, 0); }},
      {"times 0 stay 0", "T;DIP28;0;5000;0;0;8192;64;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) {
         EXPECT_EQ(d.ProgramLoops, 0u);
         EXPECT_EQ(d.EraseLoops, 0u);
       }},
      {"times 1 stay 1", "T;DIP28;0;5000;1;1;8192;64;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) {
         EXPECT_EQ(d.ProgramLoops, 1u);
         EXPECT_EQ(d.EraseLoops, 1u);
       }},
      {"times 50 are one tick", "T;DIP28;0;5000;50;50;8192;64;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) {
         EXPECT_EQ(d.Programtime, 50u);
         EXPECT_EQ(d.ProgramLoops, 1u);
         EXPECT_EQ(d.EraseLoops, 1u);
       }},
      {"size in octal", "S;DIP28;0;5000;0;0;020000;64;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.MemorySize, 8192u); }},
      {"size 08192 reads 0", "S;DIP28;0;5000;0;0;08192;64;0;0;Y\n", kInvalidDevice,
       {"S\n\nDer Baustein hat Größe 0 !\n\n in '" + In()}, none},
      // What the box's address lines reach in each package.
      {"DIP24 at 2 KB", "M;DIP24;0;5000;0;0;2048;1;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.MemorySize, 2048u); }},
      {"DIP24 above 2 KB", "M;DIP24;0;5000;0;0;4096;1;0;0;Y\n", kInvalidDevice, {"M\n\n" + tooLarge24 + In()}, none},
      {"512 KB in DIP24", "M;DIP24;0;5000;0;0;524288;1;0;0;Y\n", kInvalidDevice, {"M\n\n" + tooLarge24 + In()},
       none},
      {"DIP28 at 64 KB", "M;DIP28;0;5000;0;0;65536;1;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.MemorySize, 65536u); }},
      {"DIP28 above 64 KB", "M;DIP28;0;5000;0;0;65537;1;0;0;Y\n", kInvalidDevice,
       {"M\n\nDer Baustein ist größer als die Gehäuseform DIP28\nadressieren kann (64kB) !\n\n in '" + In()}, none},
      {"DIP32 at 512 KB", "M;DIP32;0;5000;0;0;524288;1;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.MemorySize, 524288u); }},
      {"DIP32 at 2 MB", "M;DIP32;0;5000;0;0;2097152;1;0;0;Y\n", kInvalidDevice,
       {"M\n\nDer Baustein ist größer als die Gehäuseform DIP32\nadressieren kann (512kB) !\n\n in '" + In()}, none},
      {"page equal to size", "P;DIP28;0;5000;0;0;8192;8192;0;0;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.Pagesize, 8192u); }},
      {"page one above size", "P;DIP28;0;5000;0;0;8192;8193;0;0;Y\n", kInvalidDevice,
       {"P\n\nPagesize ist größer als der Baustein !\n\n in '" + In()}, none},
      {"page 0 is noted and set to 1", "P;DIP28;0;5000;0;0;8192;0;0;0;Y\n", kOk,
       {"P\n\nPagesize muß größer 0 sein !\n\n in '" + In() + "\n\nWert auf 1 gesetzt"},
       [](const DeviceRecord& d) { EXPECT_EQ(d.Pagesize, 1u); }},
      {"ProtEn 3", "E;DIP28;0;5000;0;0;8192;64;3;3;Y\n", kOk, {},
       [](const DeviceRecord& d) {
         EXPECT_EQ(d.ProtEn, 3);
         EXPECT_EQ(d.ProtDis, 3);
       }},
      {"ProtEn 4", "E;DIP28;0;5000;0;0;8192;64;4;0;Y\n", kInvalidDevice,
       {"E\n\nProtEn darf nicht größer als 3 sein !\n\n in '" + In()}, none},
      {"ProtEn -1", "E;DIP28;0;5000;0;0;8192;64;-1;0;Y\n", kInvalidDevice,
       {"E\n\nProtEn darf nicht größer als 3 sein !\n\n in '" + In()}, none},
      {"ProtDis 4", "E;DIP28;0;5000;0;0;8192;64;1;4;Y\n", kInvalidDevice,
       {"E\n\nProtDis darf nicht größer als 3 sein !\n\n in '" + In()}, none},
      {"nine semicolons", "N;DIP28;0;5000;0;0;8192;64;1;1Y\n", kLibraryError, {}, none},
      {"tenth semicolon is the flag", "N;DIP28;0;5000;0;0;8192;64;1;1;\n", kLibraryError, {}, none},
      {"first rejection ends the parse", "F;DIP99;99999;0;0;0;0;0;9;9;Y\n", kInvalidDevice,
       {"F\n\nUnbekannte Gehäuseform\n\n in '" + In()}, none},
      {"later fields are not needed after a rejection", "F;DIP28;0;0;Y\n", kInvalidDevice,
       {"F\n\nDie Betriebsspannung ist 0 !!\n\n in '" + In()}, none},
      {"text after the tenth field", "X;DIP28;0;5000;0;0;8192;64;1;1;note;more Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.ProtDis, 1); }},
      {"blanks belong to the name", " Chip 1 ;DIP28;0;5000;0;0;8192;64;1;1;Y\n", kOk, {},
       [](const DeviceRecord& d) { EXPECT_EQ(d.ChipName, " Chip 1 "); }},
  };
  // Each case runs twice. With kShowMessages it must show exactly the listed notices; with kSilent
  // it must give the same result and make no UI call. The record is checked after the first run
  // only.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.calls.clear();
    DeviceRecord record;
    EXPECT_EQ(ParseDeviceLine(session, LibraryLine{c.line}, record, Reporting::kShowMessages), c.result);
    EXPECT_EQ(ui.Notices(), c.notices);
    c.check(record);

    ui.calls.clear();
    EXPECT_EQ(ParseDeviceLine(session, LibraryLine{c.line}, record, Reporting::kSilent), c.result);
    EXPECT_TRUE(ui.calls.empty());
  }
}

TEST_F(DeviceLibraryTest, MessagesBeepWhenMessageBeapIsSet) {
  session.settings.MessageBeap = 1;
  DeviceRecord record;
  // The beep comes first, then the notice as an OK message box.
  ParseDeviceLine(session, LibraryLine{"V;DIP28;0;0;0;0;8192;64;0;0;Y\n"}, record, Reporting::kShowMessages);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{
                          "Beep", "MessageBox[OK] V\n\nDie Betriebsspannung ist 0 !!\n\n in '" + In()}));
}

TEST_F(DeviceLibraryTest, TicksUseTheTimeBaseInForce) {
  const LibraryLine line{"T;DIP28;0;5000;200000;10000;8192;64;0;0;Y\n"};
  DeviceRecord record;
  // With base 100 the counts are exact: 200000/100 = 2000 and 10000/100 = 100. With 85 they become
  // 2352 and 117, fractions dropped.
  session.settings.TimeBaseKorr = 100;
  ASSERT_EQ(ParseDeviceLine(session, line, record, Reporting::kSilent), kOk);
  EXPECT_EQ(record.ProgramLoops, 2000u);
  EXPECT_EQ(record.EraseLoops, 100u);
  session.settings.TimeBaseKorr = 85;
  ASSERT_EQ(ParseDeviceLine(session, line, record, Reporting::kSilent), kOk);
  EXPECT_EQ(record.ProgramLoops, 2352u);
  EXPECT_EQ(record.EraseLoops, 117u);
}

TEST_F(DeviceLibraryTest, ManufacturerHeadersAndEnableFlags) {
  const struct {
    const char* name;
    std::string library;
    std::vector<std::string> names;
  } cases[] = {
      {"with and without ';'", ":Maker;Y\n:MakerY\n", {"Maker", "Maker"}},
      {"text after ';' and blanks in the name", ":Maker A;since 1984;Y\n: Two  words Y\n", {"Maker A", " Two  words "}},
      {"lower-case flag", ":Small;y\n", {"Small"}},
      {"flag N or none", ":Off;N\n:Off;\n:Off\n:\n\n", {}},
      {"CR LF line ends", ":One;Y\r\n:Two;N\r\n:Three;Y\r\n", {"One", "Three"}},
      {"last line without a line end", ":First;Y\n:Last;Y", {"First"}},
      {"last line without a line end, Y before its last character", ":First;Y\n:LastYY", {"First", "Last"}},
      {"device lines are not headers", "C;DIP28;0;5000;0;0;8192;64;0;0;Y\n:M;Y\n", {"M"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("EEP_LIST.CSV", c.library);
    EXPECT_EQ(Manufacturers(), c.names);
    EXPECT_TRUE(ui.Notices().empty());
  }
}

TEST_F(DeviceLibraryTest, LinesAreTakenInPiecesOf2047Characters) {
  // fields is 32 characters, so whole holds 2015 W's and longName 2968 L's. After the first 2047
  // L's, the rest of that line, 921 L's plus the fields, parses as a device.
  const std::string fields = ";DIP28;0;5000;0;0;8192;64;0;0;Y\n";
  // Exactly 2047 characters with the line end: read whole.
  const std::string whole(2047 - fields.size(), 'W');
  // 3000 characters: the first piece ends inside the name and is not
  // enabled; the rest is a line of its own.
  const std::string longName(3000 - fields.size(), 'L');
  dir.Write("EEP_LIST.CSV", ":M;Y\n" + whole + fields + longName + fields);

  DeviceLibrary library(session);
  ASSERT_EQ(library.Open(), kOk);
  ASSERT_EQ(library.SeekManufacturer(0), kOk);
  ASSERT_EQ(library.NextDevice(), kOk);
  EXPECT_EQ(session.device.ChipName, whole);
  ASSERT_EQ(library.NextDevice(), kOk);
  EXPECT_EQ(session.device.ChipName, std::string(3000 - 2047 - fields.size(), 'L'));
  EXPECT_EQ(library.NextDevice(), kNoFurtherEntry);
}

TEST_F(DeviceLibraryTest, ScansOfOneSection) {
  // NextDevice passes over A2 and A3, whose flags are N and ';'. It returns kInvalidDevice for A4
  // with its name already stored, and kLibraryError for A5 with nine semicolons. It stops with
  // kNoFurtherEntry at the next header, even a disabled one.
  dir.Write("EEP_LIST.CSV",
            "ORPHAN;DIP28;0;5000;0;0;8192;64;0;0;Y\n"
            ":A;Y\n"
            "A1;DIP28;0;5000;0;0;8192;64;0;0;Y\n"
            "A2;DIP28;0;5000;0;0;8192;64;0;0;N\n"
            "A3;DIP28;0;5000;0;0;8192;64;0;0;\n"
            "A4;DIP28;0;0;0;0;8192;64;0;0;Y\n"
            "A5;DIP28;0;5000;0;0;8192;64;0;0Y\n"
            "A6;DIP28;0;5000;0;0;8192;64;2;2;Y\n"
            ":Old;N\n"
            "O1;DIP28;0;5000;0;0;8192;64;0;0;Y\n"
            ":B;Y\n"
            "B1;DIP32;0;5000;0;0;131072;128;3;3;Y\n");
  DeviceLibrary library(session);
  ASSERT_EQ(library.Open(), kOk);
  ASSERT_EQ(library.SeekManufacturer(0), kOk);
  EXPECT_EQ(library.NextDevice(), kOk);
  EXPECT_EQ(session.device.ChipName, "A1");
  EXPECT_EQ(library.NextDevice(), kInvalidDevice);
  EXPECT_EQ(session.device.ChipName, "A4");
  EXPECT_EQ(library.NextDevice(), kLibraryError);
  EXPECT_EQ(library.NextDevice(), kOk);
  EXPECT_EQ(session.device.ChipName, "A6");
  EXPECT_EQ(library.NextDevice(), kNoFurtherEntry);  // the disabled header
  library.Close();

  // Each scan starts from a fresh Open. Index 1 is B because the disabled Old header is not
  // counted, and ORPHAN, before any header, belongs to no section.
  ASSERT_EQ(library.Open(), kOk);
  ASSERT_EQ(library.SeekManufacturer(1), kOk);
  EXPECT_EQ(library.NextDevice(), kOk);
  EXPECT_EQ(session.device.ChipName, "B1");
  EXPECT_EQ(library.NextDevice(), kNoFurtherEntry);  // the end of the file
  library.Close();

  ui.calls.clear();
  ASSERT_EQ(library.Open(), kOk);
  // An index past the headers fails with a notice and leaves NextDevice nothing to return.
  EXPECT_EQ(library.SeekManufacturer(2), kLibraryError);
  EXPECT_EQ(library.NextDevice(), kNoFurtherEntry);
  EXPECT_EQ(ui.Notices(), std::vector<std::string>{"Hersteller in Bibliothek nicht gefunden !"});
}

TEST_F(DeviceLibraryTest, OpenFailsWithItsMessage) {
  DeviceLibrary library(session);
  EXPECT_EQ(library.Open(), kLibraryError);
  EXPECT_EQ(ui.Notices(), std::vector<std::string>{"Kann Bauteilbibliothek nicht öffnen !"});
  // After a failed Open, Close may be called more than once, and ReadLine reports no line.
  library.Close();
  library.Close();
  LibraryLine line;
  EXPECT_FALSE(library.ReadLine(line));
}

TEST_F(DeviceLibraryTest, LoadSelectedDeviceFindsTheListedEntry) {
  const std::string library =
      ":A;Y\n"
      "A1;DIP28;0;5000;0;0;8192;64;1;1;Y\n"
      "A2;DIP28;0;5000;0;0;0;64;1;1;Y\n"
      "A3;DIP28;0;5000;0;0;0x2000;0;1;1;Y\n"
      ":B;Y\n"
      "B1;DIP32;0;5000;0;0;131072;128;3;3;Y\n";
  const std::string pageNote = "A3\n\nPagesize muß größer 0 sein !\n\n in '" + In() + "\n\nWert auf 1 gesetzt";
  const struct {
    const char* name;
    int manufIndex;
    int deviceIndex;
    int result;
    const char* chipName;
    std::vector<std::string> notices;
  } cases[] = {
      {"first entry", 0, 0, kOk, "A1", {}},
      {"the invalid line is not counted and silent", 0, 1, kOk, "A3", {pageNote}},
      {"past the section", 0, 2, kLibraryError, "",
       {"Keine Bausteine für diesen\n\n Hersteller in der Liste !"}},
      {"second manufacturer", 1, 0, kOk, "B1", {}},
      {"past the end of the file", 1, 1, kLibraryError, "", {"Fehler beim lesen der Bibliothek !"}},
      {"manufacturer beyond the headers", 2, 0, kLibraryError, "", {"Hersteller in Bibliothek nicht gefunden !"}},
  };
  dir.Write("EEP_LIST.CSV", library);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.calls.clear();
    // The record is reset so a chip name from the previous case cannot pass for this one's.
    session.device = DeviceRecord{};
    session.settings.ManufIndex = c.manufIndex;
    session.settings.DeviceIndex = c.deviceIndex;
    EXPECT_EQ(LoadSelectedDevice(session), c.result);
    EXPECT_EQ(ui.Notices(), c.notices);
    if (c.result == kOk) {
      EXPECT_EQ(session.device.ChipName, c.chipName);
    }
  }

  // Nothing is cached: an edit of the file shows at the next lookup.
  dir.Write("EEP_LIST.CSV", ":B;Y\nB9;DIP28;0;5000;0;0;8192;64;0;0;Y\n");
  session.settings.ManufIndex = 0;
  session.settings.DeviceIndex = 0;
  ASSERT_EQ(LoadSelectedDevice(session), kOk);
  EXPECT_EQ(session.device.ChipName, "B9");

  ui.calls.clear();
  std::remove(dir.File("EEP_LIST.CSV").c_str());
  // Removing the file gives the open failure at the very next lookup.
  EXPECT_EQ(LoadSelectedDevice(session), kLibraryError);
  EXPECT_EQ(ui.Notices(), std::vector<std::string>{"Kann Bauteilbibliothek nicht öffnen !"});
}

}  // namespace

}  // namespace zevode
