// A small converter for whole-process comparisons with other HEX tools:
//   zevode_hexconv image OUT.bin          the 512 KB benchmark image
//   zevode_hexconv write FORMAT IN.bin OUT  binary to HEX (FORMAT 2..9)
//   zevode_hexconv read IN.hex DIR/       HEX to DIR/eepromtemp.tmp, as
//                                          programming builds it
// Exit status 0 on success.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuietFeedback.h"
#include "base/StatusCode.h"
#include "files/ChipBuffer.h"
#include "files/HexReader.h"
#include "HexImage.h"

namespace zevode {
namespace {

int WriteImage(const char* path) {
  const std::vector<uint8_t> image = BenchImage(kBenchImageSize);
  FileHandle out(std::fopen(path, "wb"));
  return out && std::fwrite(image.data(), 1, image.size(), out.get()) == image.size() ? 0 : 1;
}

int WriteHex(Session& session, HexFormat format, const char* in, const char* out) {
  FileHandle input(std::fopen(in, "rb"));
  if (!input) return 1;
  std::fseek(input.get(), 0, SEEK_END);
  std::vector<uint8_t> image(static_cast<size_t>(std::max(std::ftell(input.get()), 0L)));
  std::rewind(input.get());
  if (std::fread(image.data(), 1, image.size(), input.get()) != image.size()) return 1;
  FileHandle output(std::fopen(out, "w"));
  if (!output) return 1;
  FileLineSink sink(output.get());
  return WriteHexFile(session, format, sink, image) ? 0 : 1;
}

int ReadHex(Session& session, const char* in) {
  session.settings.LastFilePath = in;
  const HexFormat format = DetectFormat(session);
  if (format == HexFormat::None || format == HexFormat::Binary) return 1;
  const int result = PrepareChipBuffer(session, format);
  session.files.CloseAll();
  return result == kOk ? 0 : 1;
}

}  // namespace
}  // namespace zevode

int main(int argc, char** argv) {
  using namespace zevode;
  QuietFeedback ui;
  Session session(ui);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "image" && argc == 3) return WriteImage(argv[2]);
  if (mode == "write" && argc == 5) {
    PrepareBenchSession(session, "/tmp/", kBenchImageSize);
    return WriteHex(session, HexFormatFromSetting(std::atoi(argv[2])), argv[3], argv[4]);
  }
  if (mode == "read" && argc == 4) {
    PrepareBenchSession(session, argv[3], kBenchImageSize);
    return ReadHex(session, argv[2]);
  }
  std::fprintf(stderr, "usage: %s image OUT | write FORMAT IN OUT | read IN DIR/\n", argv[0]);
  return 2;
}
