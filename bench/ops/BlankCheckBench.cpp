// "Leertest" of an erased 512 KB datasheet chip (AT28C040) through the
// simulated box at Speed=fast: what a user waits for, with the chip's own
// pin decoding in every exchange.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "files/QuietFeedback.h"
#include "ops/BenchBox.h"
#include "ops/BlankCheck.h"
#include "session/Session.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"

namespace zevode {

namespace {

constexpr uint32_t kChipSize = 524288;

// Takes "Baustein ist leer" as the good end; anything else is shown.
class BlankFeedback : public QuietFeedback {
 public:
  Answer MessageBox(const std::string& text, Buttons buttons) override {
    if (text == kChipIsBlank) {
      ++blankNotices;
      return Answer::kOk;
    }
    return QuietFeedback::MessageBox(text, buttons);
  }
  int blankNotices = 0;
};

void BM_BlankCheck512K(benchmark::State& state) {
  BlankFeedback ui;
  Session session(ui);
  SetUpBenchChip(session, "AT28C040", kChipSize);
  ProgrammerBox& observed = PlugIn(session, FastBox());
  observed.InsertChip(std::make_unique<ModelChip>(*FindChipDatasheet("AT28C040")));

  uint64_t exchanges = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    const uint64_t before = observed.Exchanges();
    const int notices = ui.blankNotices;
    BlankCheck(session);
    if (ui.blankNotices != notices + 1) state.SkipWithError("the chip was not found blank");
    exchanges += observed.Exchanges() - before;
    bytes += kChipSize;
  }
  state.counters["exchanges/byte"] = static_cast<double>(exchanges) / static_cast<double>(bytes);
  state.counters["ns/exchange"] = benchmark::Counter(static_cast<double>(exchanges),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_BlankCheck512K)->Unit(benchmark::kMillisecond);

}  // namespace zevode
