#include "session/Progress.h"

#include <gtest/gtest.h>

#include "session/Session.h"
#include "support/ScriptedFeedback.h"

namespace zevode {

namespace {

struct ProgressRun {
  int range;                // range the bar was given
  uint32_t stepSize;        // units per bar step
  std::vector<int> positions;  // bar positions set, in order
  int pumps;
};

ProgressRun Count(uint32_t units, uint32_t counted) {
  ScriptedFeedback ui;
  Session session(ui);
  SetProgressRange(session, units);
  for (uint32_t i = 0; i < counted; ++i) ProgressStep(session);
  ProgressRun run{ui.progressMaximum, session.progress.ProgressStepSize, {}, 0};
  for (const std::string& call : ui.calls) {
    if (call == "PumpMessages") ++run.pumps;
    if (call.rfind("SetProgressPosition ", 0) == 0) run.positions.push_back(std::stoi(call.substr(20)));
  }
  return run;
}

std::vector<int> OneTo(int n) {
  std::vector<int> positions;
  for (int i = 1; i <= n; ++i) positions.push_back(i);
  return positions;
}

TEST(ProgressTest, BarStepsAndPumpsFollowTheStepSize) {
  struct Case {
    uint32_t units;
    uint32_t counted;
    int range;
    uint32_t stepSize;
    int steps;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 0},          // an empty run
      {1, 1, 1, 1, 1},
      {50, 50, 50, 1, 50},      // one step per unit
      {51, 51, 50, 1, 51},      // full after 50 units, the 51st still steps
      {99, 99, 50, 1, 99},
      {100, 100, 50, 2, 50},
      {120, 120, 50, 2, 60},    // moves 60 times, full for the last 10
      {120, 121, 50, 2, 60},    // a half step neither pumps nor moves
      {1000, 1500, 50, 20, 75}, // counting past the range keeps the pace
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.units) + " units, " + std::to_string(c.counted) + " counted");
    const ProgressRun run = Count(c.units, c.counted);
    EXPECT_EQ(run.range, c.range);
    EXPECT_EQ(run.stepSize, c.stepSize);
    EXPECT_EQ(run.pumps, c.steps);
    EXPECT_EQ(run.positions, OneTo(c.steps));
  }
}

TEST(ProgressTest, PumpComesBeforeTheBarMovesAndSetRangeDoesNotMoveTheBar) {
  ScriptedFeedback ui;
  Session session(ui);
  SetProgressRange(session, 4);
  ProgressStep(session);
  SetProgressRange(session, 200);
  for (int i = 0; i < 4; ++i) ProgressStep(session);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"SetProgressRange 4", "PumpMessages", "SetProgressPosition 1",
                                                "SetProgressRange 50", "PumpMessages", "SetProgressPosition 1"}));
}

TEST(ProgressTest, CancelClickIsSeenAtTheNextBarStep) {
  ScriptedFeedback ui;
  Session session(ui);
  int pumps = 0;
  ui.onPump = [&] {
    if (++pumps == 3) session.CancelRequested = 1;  // the click is dispatched by the third pump
  };
  SetProgressRange(session, 1000);  // 20 units per bar step
  uint32_t unitsDone = 0;
  while (unitsDone < 1000) {
    ProgressStep(session);
    ++unitsDone;
    if (session.CancelRequested != 0) break;
  }
  EXPECT_EQ(unitsDone, 60u);
}

TEST(ProgressTest, SetStatusRepaintsAtOnce) {
  ScriptedFeedback ui;
  Session session(ui);
  SetStatus(session, "Leertest");
  SetProgressPosition(session, 0);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"SetStatusText Leertest", "RepaintNow", "SetProgressPosition 0"}));
}

}  // namespace

}  // namespace zevode
