// A 512 KB binary verify through the simulated box at Speed=fast: port
// exchanges per compared byte (the read sequence needs 3) and CPU time;
// beside it the verify to the end with its report (three bytes differ) and
// the hex lines of the same chip, which should cost no more.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/FileHandle.h"
#include "base/StatusCode.h"
#include "files/QuietFeedback.h"
#include "ops/BenchBox.h"
#include "ops/HexDump.h"
#include "ops/VerifyAgainstFile.h"
#include "session/Session.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"

namespace zevode {

namespace {

constexpr uint32_t kChipSize = 524288;

uint8_t Pattern(uint32_t address) {
  return static_cast<uint8_t>((address * 7) ^ (address >> 8) ^ (address >> 16) ^ 0x5A);
}

void BM_VerifyBinary512K(benchmark::State& state) {
  const std::string directory = MakeBenchDirectory();
  QuietFeedback ui;
  Session session(ui);
  SetUpBenchChip(session, "AT28C040", kChipSize);
  Settings& settings = session.settings;
  settings.LastFilePath = directory + "/rom.bin";

  std::vector<uint8_t> contents(kChipSize);
  for (uint32_t a = 0; a < kChipSize; ++a) contents[a] = Pattern(a);
  {
    FileHandle file(std::fopen(settings.LastFilePath.c_str(), "wb"));
    std::fwrite(contents.data(), 1, contents.size(), file.get());
  }

  ProgrammerBox& observed = PlugIn(session, FastBox());
  auto chip = std::make_unique<ModelChip>(*FindChipDatasheet("AT28C040"));
  chip->SetContents(contents);
  observed.InsertChip(std::move(chip));

  uint64_t exchanges = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    const uint64_t before = observed.Exchanges();
    if (VerifyAgainstFile(session, false) != kOk) state.SkipWithError("verify failed");
    exchanges += observed.Exchanges() - before;
    bytes += kChipSize;
  }
  state.counters["exchanges/byte"] = static_cast<double>(exchanges) / static_cast<double>(bytes);
  state.counters["ns/byte"] = benchmark::Counter(static_cast<double>(bytes),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  std::filesystem::remove_all(directory);
}

void BM_VerifyReport512K(benchmark::State& state) {
  const std::string directory = MakeBenchDirectory();
  QuietFeedback ui;
  Session session(ui);
  SetUpBenchChip(session, "AT28C040", kChipSize);
  session.settings.LastFilePath = directory + "/rom.bin";
  std::vector<uint8_t> contents(kChipSize);
  for (uint32_t a = 0; a < kChipSize; ++a) contents[a] = Pattern(a);
  {
    FileHandle file(std::fopen(session.settings.LastFilePath.c_str(), "wb"));
    std::fwrite(contents.data(), 1, contents.size(), file.get());
  }
  for (const uint32_t address : {0x100u, 0x40000u, 0x7FFFFu}) contents[address] ^= 0x10;
  ProgrammerBox& observed = PlugIn(session, FastBox());
  auto chip = std::make_unique<ModelChip>(*FindChipDatasheet("AT28C040"));
  chip->SetContents(contents);
  observed.InsertChip(std::move(chip));

  for (auto _ : state) {
    VerifyReport report;
    if (VerifyToTheEnd(session, false, report) != kVerifyDiffers || report.DifferingBytes != 3) {
      state.SkipWithError("report failed");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kChipSize);
  std::filesystem::remove_all(directory);
}

void BM_HexLines512K(benchmark::State& state) {
  std::vector<uint8_t> contents(kChipSize);
  for (uint32_t a = 0; a < kChipSize; ++a) contents[a] = Pattern(a);
  for (auto _ : state) {
    const std::string text = HexDumpText(contents, 0, kChipSize);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kChipSize);
}

}  // namespace

BENCHMARK(BM_VerifyBinary512K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyReport512K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HexLines512K)->Unit(benchmark::kMillisecond);

}  // namespace zevode

BENCHMARK_MAIN();
