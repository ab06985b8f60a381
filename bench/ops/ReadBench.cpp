// "Auslesen" of a whole chip into an Intel32 file through the simulated box
// at Speed=fast: exchanges per byte, CPU time, and the memory the read
// itself takes, which must not grow with the chip.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "backend/SimulatedChip.h"
#include "files/QuietFeedback.h"
#include "ops/BenchBox.h"
#include "ops/ChipReadout.h"
#include "ops/ReadChipToFile.h"
#include "session/Session.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"

// Heap use of this process, for the peak during one read.
namespace {
std::atomic<size_t> heapInUse{0};
std::atomic<size_t> heapPeak{0};

void Counted(size_t size) {
  const size_t now = heapInUse.fetch_add(size) + size;
  size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

// Each block carries its size in front, so that the release can count it.
void* operator new(size_t size) {
  auto* block = static_cast<size_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (block == nullptr) throw std::bad_alloc();
  *block = size;
  Counted(size);
  return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}
// The replacement delete hands back what the replacement new took from
// malloc; g++ cannot see that pairing and warns as if free met a new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  // Through an integer: g++ would otherwise take the step back for one out of
  // the bounds of the block that new handed out.
  auto* block = reinterpret_cast<size_t*>(reinterpret_cast<uintptr_t>(pointer) - sizeof(std::max_align_t));
  heapInUse.fetch_sub(*block);
  std::free(block);
}
#pragma GCC diagnostic pop
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

namespace zevode {

namespace {

// Shows only what a good run does not show.
class BenchFeedback : public QuietFeedback {
 public:
  Answer MessageBox(const std::string& text, Buttons buttons) override {
    if (text == kChipReadNotice) return Answer::kOk;
    return QuietFeedback::MessageBox(text, buttons);
  }
};

void BM_ReadChipToIntel32File(benchmark::State& state) {
  const auto size = static_cast<uint32_t>(state.range(0));
  const std::string directory = MakeBenchDirectory();
  const std::string path = directory + "/dump.hex";

  BenchFeedback ui;
  Session session(ui);
  SetUpBenchChip(session, "BENCH", size);
  session.settings.HexLineLen = 32;
  session.settings.FFSave = 1;
  session.device.Pagesize = 256;
  ProgrammerBox& observed = PlugIn(session, FastBox());
  auto chip = std::make_unique<ModelChip>(DatasheetFromDevice(session.device));
  std::vector<uint8_t> contents(size);
  for (uint32_t a = 0; a < size; ++a) contents[a] = static_cast<uint8_t>(a * 7 + (a >> 8));
  chip->SetContents(contents);
  observed.InsertChip(std::move(chip));

  uint64_t exchanges = 0;
  size_t heapGrowth = 0;
  int failures = 0;
  for (auto _ : state) {
    const uint64_t before = observed.Exchanges();
    const size_t heapBefore = heapInUse.load();
    heapPeak.store(heapBefore);
    failures += ReadChipToFile(session, path, HexFormat::Intel32) != kOk;
    heapGrowth = std::max(heapGrowth, heapPeak.load() - heapBefore);
    exchanges += observed.Exchanges() - before;
  }
  const double bytes = static_cast<double>(size) * static_cast<double>(state.iterations());
  state.counters["exchanges/byte"] = static_cast<double>(exchanges) / bytes;
  state.counters["heap peak during read (KiB)"] = static_cast<double>(heapGrowth) / 1024.0;
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["max RSS (MiB)"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["file (KiB)"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
  state.counters["failures"] = failures;
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  std::filesystem::remove_all(directory);
}

}  // namespace

BENCHMARK(BM_ReadChipToIntel32File)->Arg(131072)->Arg(524288)->Unit(benchmark::kMillisecond);

}  // namespace zevode

BENCHMARK_MAIN();
