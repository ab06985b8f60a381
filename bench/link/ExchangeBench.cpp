// The link against the simulated box: port accesses and time per exchange,
// with an empty socket and with a datasheet chip that decodes its pins on
// every register write.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "session/Session.h"
#include "link/Exchange.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedFeedback.h"

namespace zevode {

namespace {

void RunExchanges(benchmark::State& state, uint32_t ackDelay, const char* chip = nullptr) {
  ScriptedFeedback ui;
  Session session(ui);
  session.settings.SetPortAdress(0x378);
  session.settings.TimeOut = 1000000;
  BoxConfig config;
  config.KeepTrace = false;  // a million trace entries would measure the allocator
  config.AckDelay = ackDelay;
  auto box = std::make_unique<ProgrammerBox>(config);
  ProgrammerBox& observed = *box;
  if (chip != nullptr) observed.InsertChip(std::make_unique<ModelChip>(*FindChipDatasheet(chip)));
  session.link.Port = std::move(box);

  uint64_t exchanges = 0;
  int failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < 1000000; ++i) {
      failures += ExchangeByte(session, static_cast<uint8_t>((i & 7) << 1), static_cast<uint8_t>(i));
    }
    exchanges += 1000000;
  }
  state.counters["accesses/exchange"] =
      static_cast<double>(observed.Counters().Total()) / static_cast<double>(exchanges);
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  state.counters["ns/exchange"] = elapsed.count() / static_cast<double>(exchanges);
  state.counters["failures"] = failures;
}

void BM_MillionExchanges(benchmark::State& state) { RunExchanges(state, 0); }
void BM_MillionExchangesSlowAck(benchmark::State& state) { RunExchanges(state, static_cast<uint32_t>(state.range(0))); }
void BM_MillionExchangesWithChip(benchmark::State& state) { RunExchanges(state, 0, "AT28C040"); }

}  // namespace

BENCHMARK(BM_MillionExchanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionExchangesSlowAck)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionExchangesWithChip)->Unit(benchmark::kMillisecond);

}  // namespace zevode

BENCHMARK_MAIN();
