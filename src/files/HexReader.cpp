#include "files/HexReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "base/Format.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"
#include "base/StatusCode.h"
#include "files/DataFile.h"
#include "files/FileErrors.h"
#include "files/HexFormat.h"
#include "files/HexRecordReaders.h"

namespace zevode {

namespace {

// Control characters (tab included) and 8-bit codes make a file binary.
// Every character but the last two is examined, a line end counting as one
// (CR LF as text mode reads it): the character just before the line end is
// not looked at, so a stray tab or CR there leaves a HEX file a HEX file.
bool HoldsBinaryCharacters(const HexLine& line) {
  size_t checked = line.Length;
  if (checked >= 2 && line.Text[checked - 1] == '\n' && line.Text[checked - 2] == '\r') --checked;
  checked = checked >= 2 ? checked - 2 : 0;
  return std::any_of(line.Text, line.Text + checked, [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code >= 0x80;
  });
}

// By the second digit of the record type. An end record says that the file
// is Intel and needs no wider addresses: a blank chip saved without its
// empty cells is that record alone.
HexFormat IntelFormat(const HexLine& line) {
  switch (line.At(9)) {
    case '0':
      return HexFormat::Intel8;
    case '4':
      return HexFormat::Intel32;
    case '2':
      return HexFormat::IntelMCS86;
    case '1':
      return line.At(8) == '0' ? HexFormat::Intel8 : kNoFormat;
    default:
      return kNoFormat;
  }
}

HexFormat FormatByStart(const HexLine& line, HexFormat format) {
  switch (line.At(1)) {
    case ';':
      return HexFormat::MosTechnology;
    case '/':
      return HexFormat::Tektronix;
    case 'S':
      // A data record, or the end record that goes with its address width.
      if (line.At(2) == '1' || line.At(2) == '9') return HexFormat::MotorolaS1;
      if (line.At(2) == '2' || line.At(2) == '8') return HexFormat::MotorolaS2;
      if (line.At(2) == '3' || line.At(2) == '7') return HexFormat::MotorolaS3;
      return format;
    default:
      return format;
  }
}

// At most two lines decide; a line that decides nothing (an S0 header, an
// empty line, plain text) hands over to the next.
HexFormat ExamineLines(FileState& files) {
  HexFormat format = kNoFormat;
  SkipByteOrderMark(files.InputFile.get());
  for (int examined = 0; examined < 2 && format == kNoFormat; ++examined) {
    HexLine line;
    if (!ReadHexLine(files.InputFile.get(), files.LineBuffer.data(), files.LineBuffer.size(), line)) break;
    if (HoldsBinaryCharacters(line)) return HexFormat::Binary;
    if (line.At(1) == ':') {
      format = IntelFormat(line);
      if (format == HexFormat::IntelMCS86) {
        // A segment record followed by a linear address record is Intel32.
        if (!ReadHexLine(files.InputFile.get(), files.LineBuffer.data(), files.LineBuffer.size(), line)) {
          return kNoFormat;
        }
        if (line.At(9) == '4') format = HexFormat::Intel32;
      }
    }
    format = FormatByStart(line, format);
  }
  return format;
}

}  // namespace

void StartHexPass(Session& session) {
  FileState& files = session.files;
  files.LineNumber = 0;
  files.BaseOffset = 0;
  files.ByteCount = 0;
  files.HighestAddress = 0;
}

HexFormat DetectFormat(Session& session) {
  FileState& files = session.files;
  files.InputFile = OpenStream(session.settings.LastFilePath, "r");
  if (!files.InputFile) {
    const int error = errno;
    session.settings.DataFormat = ToInt(kNoFormat);
    ShowDataFileError(session, error);
    return kNoFormat;
  }
  HexFormat format = ExamineLines(files);
  if (format == kNoFormat) format = HexFormat::Binary;
  session.settings.DataFormat = ToInt(format);
  if (format == HexFormat::Binary) {
    files.InputFile.reset();
    return format;
  }

  // The counting pass; its own outcome is not reported, the readers'
  // line notices are.
  SetStatus(session, "Lese Daten");
  std::rewind(files.InputFile.get());
  StartHexPass(session);
  StatusCode result = kOk;
  do {
    result = ReadHexRecord(session, format);
  } while (result != kFileError && result != kEndOfHexData);
  files.InputFile.reset();
  return format;
}

StatusCode ReadHexRecord(Session& session, HexFormat format) {
  switch (FamilyOf(format)) {
    case HexFamily::Intel:
      return ReadIntelRecord(session);
    case HexFamily::Motorola:
      return ReadMotorolaRecord(session);
    case HexFamily::Mos:
      return ReadMosRecord(session);
    case HexFamily::Tektronix:
      return ReadTektronixRecord(session);
    case HexFamily::None:
      return kEndOfHexData;
  }
  return kEndOfHexData;
}

bool ReadRecordLine(FileState& files, HexLine& line) {
  if (files.LineNumber == 0) SkipByteOrderMark(files.InputFile.get());
  if (!ReadHexLine(files.InputFile.get(), files.LineBuffer.data(), files.LineBuffer.size(), line)) return false;
  ++files.LineNumber;
  return true;
}

void TrimRecordLine(HexLine& line) { line.Length = TrimLine(line.Text); }

StatusCode ReportStartMissing(Session& session) {
  MessageBoxBeep(session, Formatted("Zeilenanfang in Zeile %lu\nder Hex-Datei nicht gefunden !",
                                    static_cast<unsigned long>(session.files.LineNumber)));
  return kFileError;
}

StatusCode ReportLength(Session& session, uint32_t found, uint32_t expected) {
  MessageBoxBeep(session, Formatted("Länge der HEX-Zeile %lu stimmt nicht !\n\nGelesen %ld\nBerechnet %ld\n",
                                    static_cast<unsigned long>(session.files.LineNumber),
                                    static_cast<long>(found), static_cast<long>(expected)));
  return kFileError;
}

StatusCode ReportCountTooSmall(Session& session, uint32_t found, uint32_t least) {
  MessageBoxBeep(session, Formatted("Byteanzahl der HEX-Zeile %lu ist zu klein !\n\nGelesen %ld\nMindestens %ld\n",
                                    static_cast<unsigned long>(session.files.LineNumber),
                                    static_cast<long>(found), static_cast<long>(least)));
  return kFileError;
}

bool ChecksumFails(Session& session, uint32_t inFile, uint32_t computed) {
  if (session.settings.TestChecksum == 0 || inFile == computed) return false;
  MessageBoxBeep(session,
                 Formatted("Prüfsumme der HEX-Zeile %lu stimmt nicht !\n\nGelesen 0x%04X\nBerechnet 0x%04X\n",
                           static_cast<unsigned long>(session.files.LineNumber), inFile, computed));
  return true;
}

uint32_t TakeDataBytes(FileState& files, const char* text, uint32_t count) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t value = ParseHexByte(text + 2 * size_t{i});
    files.BlockBuffer[files.BlockFill++] = value;
    sum += value;
  }
  files.ByteCount += count;
  return sum;
}

uint32_t SumDataBytes(const char* text, uint32_t count) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += ParseHexByte(text + 2 * size_t{i});
  return sum;
}

void RaiseHighestAddress(FileState& files, uint32_t first, uint32_t count) {
  if (count == 0) return;
  const uint64_t last = std::min<uint64_t>(uint64_t{first} + count - 1, UINT32_MAX);
  files.HighestAddress = std::max(files.HighestAddress, static_cast<uint32_t>(last));
}

}  // namespace zevode
