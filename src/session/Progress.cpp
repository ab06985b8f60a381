#include "session/Progress.h"

#include "session/Session.h"

namespace zevode {

void SetStatus(Session& session, const std::string& text) {
  session.feedback.SetStatusText(text);
  session.feedback.RepaintNow();
}

void SetProgressRange(Session& session, uint32_t units) {
  ProgressState& progress = session.progress;
  if (units <= kProgressBarSteps) {
    session.feedback.SetProgressRange(static_cast<int>(units));
    progress.ProgressStepSize = 1;
  } else {
    session.feedback.SetProgressRange(kProgressBarSteps);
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
    session.feedback.SetProgressPosition(progress.ProgressPosition);
    progress.ProgressCount = 0;
  }
}

void SetProgressPosition(Session& session, int position) { session.feedback.SetProgressPosition(position); }

void PumpMessages(Session& session) { session.feedback.PumpMessages(); }

}  // namespace zevode
