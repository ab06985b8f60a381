#include "app/Progress.h"

#include "app/Session.h"

void SetStatus(Session& session, const std::string& text) {
  session.ui.SetStatusText(text);
  session.ui.RepaintNow();
}

void SetProgressRange(Session& session, uint32_t units) {
  ProgressState& progress = session.progress;
  if (units <= kProgressBarSteps) {
    session.ui.SetProgressRange(static_cast<int>(units));
    progress.ProgressStepSize = 1;
  } else {
    session.ui.SetProgressRange(kProgressBarSteps);
    progress.ProgressStepSize = units / kProgressBarSteps;
  }
  progress.ProgressCount = 0;
  progress.ProgressPosition = 0;
}

void ProgressStep(Session& session) {
  ProgressState& progress = session.progress;
  ++progress.ProgressCount;
  if (progress.ProgressCount == progress.ProgressStepSize) {
    PumpMessages(session);
    ++progress.ProgressPosition;
    session.ui.SetProgressPosition(progress.ProgressPosition);
    progress.ProgressCount = 0;
  }
}

void SetProgressPosition(Session& session, int position) { session.ui.SetProgressPosition(position); }

void PumpMessages(Session& session) { session.ui.PumpMessages(); }
