// The HEX reader and the line formatters on a 512 KB image in each dialect.
// Dialects with 16-bit addresses wrap every 64 KB; the work per byte is the
// same.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "QuietFeedback.h"
#include "base/StatusCode.h"
#include "files/ChipBuffer.h"
#include "files/DataFile.h"
#include "files/HexReader.h"
#include "HexImage.h"

namespace zevode {

namespace {

std::string BenchDirectory() {
  std::string pattern = "/tmp/zevode-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern + "/";
}

void SetLabel(benchmark::State& state, HexFormat format) { state.SetLabel(FindHexFormat(format)->Name); }

void BM_FormatHex(benchmark::State& state) {
  const auto format = static_cast<HexFormat>(state.range(0));
  QuietFeedback ui;
  Session session(ui);
  PrepareBenchSession(session, "/tmp/", kBenchImageSize);
  const std::vector<uint8_t> image = BenchImage(kBenchImageSize);
  MemoryLineSink sink;
  for (auto _ : state) {
    sink.Clear();
    if (!WriteHexFile(session, format, sink, image)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(sink.Text().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBenchImageSize);
  SetLabel(state, format);
}

// A session whose current data file is the bench image written in one
// dialect, in a directory of its own that goes with it.
class BenchHexFile {
 public:
  explicit BenchHexFile(HexFormat format) : directory_(BenchDirectory()) {
    PrepareBenchSession(session, directory_, kBenchImageSize);
    MemoryLineSink sink;
    WriteHexFile(session, format, sink, BenchImage(kBenchImageSize));
    session.settings.LastFilePath = directory_ + "image.hex";
    FileHandle file(std::fopen(session.settings.LastFilePath.c_str(), "w"));
    std::fwrite(sink.Text().data(), 1, sink.Text().size(), file.get());
  }
  ~BenchHexFile() { std::filesystem::remove_all(directory_); }
  BenchHexFile(const BenchHexFile&) = delete;
  BenchHexFile& operator=(const BenchHexFile&) = delete;

  QuietFeedback ui;
  Session session{ui};

 private:
  std::string directory_;
};

// One pass of the reader over the file, as the verify reads it.
void BM_ReadHex(benchmark::State& state) {
  const auto format = static_cast<HexFormat>(state.range(0));
  BenchHexFile bench(format);
  Session& session = bench.session;
  for (auto _ : state) {
    session.files.InputFile = OpenStream(session.settings.LastFilePath, "r");
    StartHexPass(session);
    int result = kOk;
    do {
      result = ReadHexRecord(session, format);
    } while (result != kFileError && result != kEndOfHexData);
    session.files.InputFile.reset();
    if (result != kEndOfHexData || session.files.ByteCount != kBenchImageSize) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBenchImageSize);
  SetLabel(state, format);
}

// Detection with its counting pass, then the ChipBuffer built from the file:
// everything programming does with a HEX file before the chip.
void BM_DetectAndFillChipBuffer(benchmark::State& state) {
  const auto format = static_cast<HexFormat>(state.range(0));
  BenchHexFile bench(format);
  Session& session = bench.session;
  for (auto _ : state) {
    const HexFormat detected = DetectFormat(session);
    if (PrepareChipBuffer(session, detected) != kOk) state.SkipWithError("fill failed");
    session.files.CloseAll();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBenchImageSize);
  SetLabel(state, format);
}

}  // namespace

BENCHMARK(BM_FormatHex)->DenseRange(2, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHex)->DenseRange(2, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectAndFillChipBuffer)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace zevode

BENCHMARK_MAIN();
