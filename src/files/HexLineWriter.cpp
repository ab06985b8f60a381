#include <algorithm>
#include <string>

#include "base/Format.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "files/HexFormat.h"
#include "files/HexRecordWriters.h"
#include "files/HexText.h"
#include "files/HexWriter.h"

namespace zevode {

namespace {

// HexLineLen is settled when the settings are read (2 to 254); held in
// range here too, because a zero would never end the loop.
uint32_t LineLength(const Settings& settings) {
  return static_cast<uint32_t>(std::clamp(settings.HexLineLen, 1, 254));
}

}  // namespace

bool WriteRecordLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address, uint32_t count,
                      const RecordLayout& layout) {
  FileState& files = session.files;
  const uint32_t lineLength = LineLength(session.settings);
  const bool saveBlankRecords = session.settings.FFSave != 0;
  char line[kLongestRecordLine];
  uint32_t offset = 0;
  while (offset < count) {
    const uint32_t full = std::min(lineLength, layout.Capacity(address));
    const uint32_t length = std::min(count - offset, full);
    const uint8_t* record = data + offset;
    // Only a full-length record of erased cells is left out.
    const bool blank = length == full && std::all_of(record, record + length, [](uint8_t b) { return b == 0xFF; });
    if (!blank || saveBlankRecords) {
      char* end = layout.Build(line, record, address, length);
      *end++ = '\r';
      *end++ = '\n';
      ++files.LineNumber;
      if (!sink.Write(line, static_cast<size_t>(end - line))) {
        MessageBoxBeep(session, Formatted("Hex-Zeile %lu\nkonnte nicht geschrieben werden",
                                          static_cast<unsigned long>(files.LineNumber)));
        return false;
      }
    }
    address += full;
    offset += full;
  }
  return true;
}

char* PutDataBytes(char* out, const uint8_t* data, uint32_t count, uint32_t& sum) {
  for (uint32_t i = 0; i < count; ++i) {
    out = PutHex(out, data[i], 2);
    sum += data[i];
  }
  return out;
}

namespace {

bool WriteAddressRecord(LineSink& sink, const std::string& record) {
  const std::string line = record + kLineEnd;
  return sink.Write(line.data(), line.size());
}

}  // namespace

bool FormatHexBlock(Session& session, HexFormat format, LineSink& sink, const uint8_t* data, uint32_t address,
                    uint32_t count) {
  if (format == HexFormat::Intel32) {
    return WriteAddressRecord(sink, ExtendedLinearRecord(address)) &&
           FormatIntelLines(session, sink, data, 0, count);
  }
  if (format == HexFormat::IntelMCS86) {
    constexpr uint32_t kSegmentBlock = 256;
    for (uint32_t offset = 0; offset < count; offset += kSegmentBlock) {
      const uint32_t length = std::min(count - offset, kSegmentBlock);
      if (!WriteAddressRecord(sink, ExtendedSegmentRecord(address + offset)) ||
          !FormatIntelLines(session, sink, data + offset, 0, length)) {
        return false;
      }
    }
    return true;
  }
  return FormatLines(session, format, sink, data, address, count);
}

bool FormatLines(Session& session, HexFormat format, LineSink& sink, const uint8_t* data, uint32_t address,
                 uint32_t count) {
  switch (FamilyOf(format)) {
    case HexFamily::Intel:
      return FormatIntelLines(session, sink, data, address, count);
    case HexFamily::Motorola:
      return FormatMotorolaLines(session, sink, data, address, count);
    case HexFamily::Mos:
      return FormatMosLines(session, sink, data, address, count);
    case HexFamily::Tektronix:
      return FormatTektronixLines(session, sink, data, address, count);
    case HexFamily::None:
      return false;
  }
  return false;
}

}  // namespace zevode
