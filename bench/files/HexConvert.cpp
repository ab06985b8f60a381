// A small converter for whole-process comparisons with other HEX tools:
//   zevode_hexconv image OUT.bin [SIZE]      the benchmark image (512 KB, or
//                                            SIZE bytes)
//   zevode_hexconv write FORMAT IN.bin OUT   binary to HEX (FORMAT 2..9)
//   zevode_hexconv read IN.hex DIR/ [SIZE]   HEX to DIR/eepromtemp.tmp, as
//                                            programming builds it for a chip
//                                            of 512 KB (or SIZE bytes)
// Every mode streams: a file of any size takes the same memory.
// Exit status 0 on success.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuietFeedback.h"
#include "base/StatusCode.h"
#include "files/ChipBuffer.h"
#include "files/DataFile.h"
#include "files/HexReader.h"
#include "HexImage.h"

namespace zevode {
namespace {

// The 64 KB pattern of the image, repeated.
int WriteImage(const char* path, uint32_t size) {
  const std::vector<uint8_t> block = BenchImage(0x10000);
  FileHandle out(std::fopen(path, "wb"));
  if (!out) return 1;
  for (uint32_t written = 0; written < size;) {
    const size_t count = std::min<size_t>(block.size(), size - written);
    if (std::fwrite(block.data(), 1, count, out.get()) != count) return 1;
    written += static_cast<uint32_t>(count);
  }
  return CloseChecked(out) ? 0 : 1;
}

// The binary file block by block through the block buffer, as a chip read
// hands its blocks to the formatter.
int WriteHex(Session& session, HexFormat format, const char* in, const char* out) {
  FileState& files = session.files;
  files.InputFile = OpenStream(in, "rb");
  if (!files.InputFile) return 1;
  FileHandle output(std::fopen(out, "w"));
  if (!output) return 1;
  FileLineSink sink(output.get());
  if (!WriteHexHead(sink, format)) return 1;
  files.LineNumber = 0;
  for (uint32_t block = 0;; block += FileState::kBlockSize) {
    if (ReadBlock(session, FileState::kBlockSize) != kOk) return 1;
    if (files.BlockFill == 0) break;
    if (!FormatHexBlock(session, format, sink, files.BlockBuffer.data(), block, files.BlockFill)) return 1;
  }
  return WriteHexTail(sink, format) && CloseChecked(output) ? 0 : 1;
}

int ReadHex(Session& session, const char* in) {
  session.settings.LastFilePath = in;
  const HexFormat format = DetectFormat(session);
  if (format == HexFormat::None || format == HexFormat::Binary) return 1;
  const int result = PrepareChipBuffer(session, format);
  session.files.CloseAll();
  return result == kOk ? 0 : 1;
}

uint32_t SizeArgument(int argc, char** argv, int index) {
  return argc > index ? static_cast<uint32_t>(std::strtoul(argv[index], nullptr, 0)) : kBenchImageSize;
}

}  // namespace
}  // namespace zevode

int main(int argc, char** argv) {
  using namespace zevode;
  QuietFeedback ui;
  Session session(ui);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "image" && (argc == 3 || argc == 4)) return WriteImage(argv[2], SizeArgument(argc, argv, 3));
  if (mode == "write" && argc == 5) {
    PrepareBenchSession(session, "/tmp/", kBenchImageSize);
    return WriteHex(session, HexFormatFromSetting(std::atoi(argv[2])), argv[3], argv[4]);
  }
  if (mode == "read" && (argc == 4 || argc == 5)) {
    PrepareBenchSession(session, argv[3], SizeArgument(argc, argv, 4));
    return ReadHex(session, argv[2]);
  }
  std::fprintf(stderr, "usage: %s image OUT [SIZE] | write FORMAT IN OUT | read IN DIR/ [SIZE]\n", argv[0]);
  return 2;
}
