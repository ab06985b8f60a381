#pragma once

// What the benchmark and the converter share: the test image, whole HEX
// files as the save writes them, and a session set up for them.

#include <cstdint>
#include <string>
#include <vector>

#include "session/Session.h"
#include "files/HexFormat.h"
#include "files/HexWriter.h"
#include "files/LineSink.h"

namespace zevode {

inline constexpr uint32_t kBenchImageSize = 512 * 1024;

// Pseudo-random bytes repeating every 64 KB, so that the dialects with
// 16-bit addresses write the same value wherever their addresses wrap.
inline std::vector<uint8_t> BenchImage(uint32_t size) {
  std::vector<uint8_t> image(size);
  uint32_t state = 0x13579BDF;
  for (uint32_t i = 0; i < size && i < 0x10000; ++i) {
    state = state * 1103515245 + 12345;
    image[i] = static_cast<uint8_t>(state >> 16);
  }
  for (uint32_t i = 0x10000; i < size; ++i) image[i] = image[i & 0xFFFF];
  return image;
}

inline void PrepareBenchSession(Session& session, const std::string& directory, uint32_t memorySize) {
  session.settings.IniPath = directory + "KORVEX.INI";
  session.settings.HexLineLen = 32;
  session.settings.FFSave = 1;
  session.settings.TestChecksum = 1;
  session.settings.DeleteTemp = 0;
  session.device.MemorySize = memorySize;
}

// Header and identification records, 64 KB blocks, end record.
inline bool WriteHexFile(Session& session, HexFormat format, LineSink& sink, const std::vector<uint8_t>& image) {
  const HexFormatInfo& info = *FindHexFormat(format);
  for (const char* record : {info.HeaderRecord, info.IdentificationRecord}) {
    if (record == nullptr) continue;
    const std::string line = std::string(record) + kLineEnd;
    if (!sink.Write(line.data(), line.size())) return false;
  }
  session.files.LineNumber = 0;
  for (uint32_t block = 0; block < image.size(); block += 0x10000) {
    const uint32_t count = std::min<uint32_t>(0x10000, static_cast<uint32_t>(image.size()) - block);
    if (!FormatHexBlock(session, format, sink, image.data() + block, block, count)) return false;
  }
  if (info.EndRecord == nullptr) return true;
  const std::string line = std::string(info.EndRecord) + kLineEnd;
  return sink.Write(line.data(), line.size());
}

}  // namespace zevode
