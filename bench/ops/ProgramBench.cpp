// "Brennen" of a 512 KB chip (AT28C040: 256-byte pages, 10 ms per page)
// from a binary file through the simulated box at Speed=fast: exchanges per
// byte, polls per page, and the CPU time of a whole run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/FileHandle.h"
#include "base/TimerTicks.h"
#include "files/QuietFeedback.h"
#include "ops/BenchBox.h"
#include "ops/ProgramFromFile.h"
#include "session/Session.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"

namespace zevode {

namespace {

constexpr uint32_t kChipSize = 512 * 1024;
constexpr uint8_t kCodePower = 8;

// Counts the exchanges the link starts with the power-register code: one per
// poll (the high nibble of the data read), plus the few of the power steps.
class PollCounter : public PortIo {
 public:
  explicit PollCounter(std::unique_ptr<PortIo> inner) : inner_(std::move(inner)) {}
  uint64_t powerExchanges = 0;
  uint8_t In(uint16_t port) override { return inner_->In(port); }
  void Out(uint16_t port, uint8_t value) override {
    if (port == kBenchPort + 2 && value == kCodePower) ++powerExchanges;
    inner_->Out(port, value);
  }
  uint64_t NowMicroseconds() override { return inner_->NowMicroseconds(); }
  void Pause(uint32_t microseconds) override { inner_->Pause(microseconds); }

 private:
  std::unique_ptr<PortIo> inner_;
};

std::vector<uint8_t> Image() {
  std::vector<uint8_t> image(kChipSize);
  uint32_t state = 0x2468ACE1;
  for (uint8_t& byte : image) {
    state = state * 1103515245 + 12345;
    byte = static_cast<uint8_t>(state >> 16);
  }
  return image;
}

void BM_ProgramBinary512K(benchmark::State& state) {
  const std::string directory = MakeBenchDirectory() + "/";
  const std::vector<uint8_t> image = Image();
  {
    FileHandle file(std::fopen((directory + "image.bin").c_str(), "wb"));
    std::fwrite(image.data(), 1, image.size(), file.get());
  }

  QuietFeedback ui;
  Session session(ui);
  // The library's line: AT28C040;DIP32;0;5000;10000;0;524288;256;3;3;Y
  SetUpBenchChip(session, "AT28C040", kChipSize);
  Settings& settings = session.settings;
  settings.PageWrite = 1;
  settings.WriteProtection = 0;
  settings.IniPath = directory + "KORVEX.INI";
  settings.LastFilePath = directory + "image.bin";
  DeviceRecord& device = session.device;
  device.Programtime = 10000;
  device.ProgramLoops = TimerTicks(10000, settings.TimeBaseKorr);
  device.Pagesize = 256;
  device.ProtEn = 3;
  device.ProtDis = 3;

  // The poll counter sits between the link and the box.
  auto box = FastBox();
  ProgrammerBox& observed = *box;
  auto counter = std::make_unique<PollCounter>(std::move(box));
  PollCounter& polls = *counter;
  session.link.Port = std::move(counter);

  uint64_t exchanges = 0;
  uint64_t powerExchanges = 0;
  uint64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto chip = std::make_unique<ModelChip>(*FindChipDatasheet("AT28C040"));
    const ModelChip& inserted = *chip;
    observed.InsertChip(std::move(chip));
    const uint64_t exchangesBefore = observed.Exchanges();
    const uint64_t powerBefore = polls.powerExchanges;
    state.ResumeTiming();

    const StatusCode result = ProgramFromFile(session);

    state.PauseTiming();
    exchanges += observed.Exchanges() - exchangesBefore;
    powerExchanges += polls.powerExchanges - powerBefore;
    ++runs;
    if (result != kOk || inserted.Contents() != image || !inserted.Violations().empty()) {
      state.SkipWithError("the chip does not hold the file");
    }
    state.ResumeTiming();
  }
  const double bytes = static_cast<double>(runs) * kChipSize;
  const double pages = bytes / 256;
  state.counters["exchanges/byte"] = static_cast<double>(exchanges) / bytes;
  state.counters["polls/page"] = static_cast<double>(powerExchanges) / pages;
  state.counters["simulated s/run"] = static_cast<double>(observed.ClockMicroseconds()) / 1e6 / static_cast<double>(runs);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  std::filesystem::remove_all(directory);
}

}  // namespace

BENCHMARK(BM_ProgramBinary512K)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace zevode

BENCHMARK_MAIN();
