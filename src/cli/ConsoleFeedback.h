#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "session/Feedback.h"

namespace zevode {

struct Session;

// Which ends of the console are a terminal.
struct Terminal {
  bool Input = false;   // questions can be asked and answered
  bool Output = false;  // stderr shows a progress bar and takes a beep
};

// Feedback on a console: notices on stderr, questions at the terminal,
// a progress bar while stderr is a terminal, Ctrl-C as "Abbrechen".
//  - A notice is written as its text, followed by a line end.
//  - The question before an operation (OK/Cancel) is answered OK by --yes,
//    asked at the terminal otherwise, and answered Cancel (the safe answer)
//    when there is no terminal to ask, or after Ctrl-C. Answered without
//    asking, it leaves a one-line summary unless quiet.
//  - A fault (Retry/Cancel) is asked at the terminal; without one it is
//    answered Cancel, so a script stops at the first fault.
class ConsoleFeedback : public Feedback {
 public:
  struct Options {
    Terminal Console;
    bool Yes = false;
    bool Quiet = false;
  };
  // Where the progress bar takes its byte count from.
  enum class RunBytes { kChipSize, kFileBytes };

  ConsoleFeedback(Options options, std::FILE* out, std::FILE* in);

  // The session whose CancelRequested a signal sets and whose sizes the bar shows.
  void Attach(Session& session, RunBytes bytes);

  // Whether a question was answered Cancel: the operation did not run.
  bool Declined() const { return declined_; }
  // The first difference or fault at a cell that was reported (a box with
  // "Wiederholen", or a chip left not erased), its lines joined with ", ";
  // empty when there was none.
  const std::string& FirstDifference() const { return firstDifference_; }
  // The next chip of a production run: its question, its answers and its
  // differences start afresh; answered OK without asking when okWithoutAsking.
  void StartChip(bool okWithoutAsking);

  // The question between two chips of a production run, answered by a line
  // of the input: empty for the next chip, "q" to stop; anything else is
  // asked again. The end of the input stops too, Ctrl-C cancels.
  enum class NextChip { kNext, kStop, kCancelled };
  NextChip AskForNextChip();

  // Text that the one-line summaries of the run's questions end with.
  void SetSummaryTail(const std::string& tail) { summaryTail_ = tail; }
  // A summary line of the run's own, left out when quiet.
  void Summary(const std::string& text);
  // While silent, notices and beeps are dropped (a side look at a file that
  // the operation reads and reports on itself).
  void SetSilent(bool silent) { silent_ = silent; }

  Answer MessageBox(const std::string& text, Buttons buttons) override;
  void PlainNotice(const std::string& text) override;
  void Beep() override;
  void SetStatusText(const std::string& text) override;
  void RepaintNow() override;
  void SetProgressRange(int maximum) override;
  void SetProgressPosition(int position) override;
  void PumpMessages() override;
  void AllowCancel(bool allowed) override;

 private:
  void Write(const std::string& text);
  void Notice(const std::string& text);
  void ClearBar();
  void DrawBar();
  bool AskAtTerminal(const std::string& prompt, char yesKey);
  // One line of the input without its line end; none at its end or on Ctrl-C.
  std::optional<std::string> ReadAnswer();

  Options options_;
  std::FILE* out_;
  std::FILE* in_;
  Session* session_ = nullptr;
  RunBytes runBytes_ = RunBytes::kChipSize;
  bool declined_ = false;
  std::string firstDifference_;
  bool silent_ = false;
  std::string summaryTail_;
  std::string status_;
  int maximum_ = 0;
  int position_ = 0;
  bool barShown_ = false;
  std::chrono::steady_clock::time_point rangeSet_;
};

}  // namespace zevode
