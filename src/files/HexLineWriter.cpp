#include <algorithm>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  uint32_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: their nibbles interleaved high first, each
  // made a digit ('0' + n, and 7 more past 9), the bytes summed alongside.
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i letterGap = _mm_set1_epi8('A' - '9' - 1);
  const __m128i zero = _mm_set1_epi8('0');
  const auto digits = [&](__m128i values) {
    return _mm_add_epi8(_mm_add_epi8(values, zero), _mm_and_si128(_mm_cmpgt_epi8(values, nine), letterGap));
  };
  for (; i + 16 <= count; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    const __m128i low = _mm_and_si128(bytes, nibble);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), digits(_mm_unpacklo_epi8(high, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), digits(_mm_unpackhi_epi8(high, low)));
    out += 32;
    const __m128i sums = _mm_sad_epu8(bytes, _mm_setzero_si128());
    sum += static_cast<uint32_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < count; ++i) {
    out = PutHexByte(out, data[i]);
    sum += data[i];
  }
  return out;
}

namespace {

bool WriteAddressRecord(LineSink& sink, uint8_t type, uint32_t value) {
  char line[kAddressRecordLength + 2];
  char* end = PutAddressRecord(line, type, value);
  *end++ = '\r';
  *end++ = '\n';
  return sink.Write(line, static_cast<size_t>(end - line));
}

}  // namespace

bool FormatHexBlock(Session& session, HexFormat format, LineSink& sink, const uint8_t* data, uint32_t address,
                    uint32_t count) {
  if (format == HexFormat::Intel32) {
    return WriteAddressRecord(sink, kExtendedLinearType, address >> 16) &&
           FormatIntelLines(session, sink, data, 0, count);
  }
  if (format == HexFormat::IntelMCS86) {
    constexpr uint32_t kSegmentBlock = 256;
    for (uint32_t offset = 0; offset < count; offset += kSegmentBlock) {
      const uint32_t length = std::min(count - offset, kSegmentBlock);
      if (!WriteAddressRecord(sink, kExtendedSegmentType, (address + offset) >> 4) ||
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
