#include "cli/ConsoleFeedback.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "cli/CancelSignal.h"
#include "base/Format.h"
#include "cli/ConsoleText.h"
#include "ops/BlankCheck.h"
#include "ops/ChipCommands.h"
#include "ops/ChipReadout.h"
#include "ops/VerifyAgainstFile.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr const char* kNoTerminalAnswer = "Keine Frage ohne Terminal: Abbrechen (--yes antwortet OK).";
// The capital letter is what an empty answer chooses.
constexpr const char* kOkPrompt = "OK oder Abbrechen [o/A]? ";
constexpr const char* kRetryPrompt = "Wiederholen oder Abbrechen [w/A]? ";
constexpr const char* kAskAgain = "Bitte %c (%s) oder a (Abbrechen) eingeben.\n";

// The notices that report success: -q leaves them out.
constexpr std::array kSuccessNotices = {kChipIsBlank, kVerifyClean, kChipReadNotice, kChipErasedNotice};

bool IsSuccessNotice(const std::string& text) {
  return std::find(kSuccessNotices.begin(), kSuccessNotices.end(), text) != kSuccessNotices.end();
}

}  // namespace

ConsoleFeedback::ConsoleFeedback(Options options, std::FILE* out, std::FILE* in)
    : options_(options), out_(out), in_(in) {}

void ConsoleFeedback::Attach(Session& session, RunBytes bytes) {
  session_ = &session;
  runBytes_ = bytes;
}

void ConsoleFeedback::Write(const std::string& text) {
  (void)std::fwrite(text.data(), 1, text.size(), out_);
  (void)std::fflush(out_);
}

void ConsoleFeedback::Notice(const std::string& text) {
  if (silent_) return;
  ClearBar();
  Write(text.empty() || text.back() != '\n' ? text + "\n" : text);
  DrawBar();
}

Answer ConsoleFeedback::MessageBox(const std::string& text, Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      if (!options_.Quiet || !IsSuccessNotice(text)) Notice(text);
      return Answer::kOk;
    case Buttons::kOkCancel:
      // Ctrl-C before the operation began: it does not begin.
      if (CancelSignalled()) {
        declined_ = true;
        return Answer::kCancel;
      }
      if (options_.Yes || !options_.Console.Input) {
        if (!options_.Quiet) Notice(OneLineSummary(text) + summaryTail_);
        if (options_.Yes) return Answer::kOk;
        Notice(kNoTerminalAnswer);
        declined_ = true;
        return Answer::kCancel;
      }
      Notice(text);
      if (AskAtTerminal(kOkPrompt, 'o')) return Answer::kOk;
      declined_ = true;
      return Answer::kCancel;
    case Buttons::kRetryCancel:
    case Buttons::kRetryAllCancel:  // not offered: the console stops at a difference
      Notice(text);
      if (options_.Console.Input && AskAtTerminal(kRetryPrompt, 'w')) return Answer::kRetry;
      return Answer::kCancel;
  }
  return Answer::kCancel;
}

void ConsoleFeedback::Summary(const std::string& text) {
  if (!options_.Quiet) Notice(text);
}

bool ConsoleFeedback::AskAtTerminal(const std::string& prompt, char yesKey) {
  ClearBar();
  for (;;) {
    Write(prompt);
    char answer[64] = {};
    // A signal interrupts the wait and leaves no answer: Cancel.
    const bool read = std::fgets(answer, sizeof answer, in_) != nullptr && !CancelSignalled();
    // The rest of a long answer belongs to this question, not to the next one.
    if (read && std::strchr(answer, '\n') == nullptr) {
      int rest = 0;
      do {
        rest = std::fgetc(in_);
      } while (rest != '\n' && rest != EOF);
    }
    if (!read) Write("\n");
    const int first = std::tolower(static_cast<unsigned char>(answer[0]));
    const bool yes = first == yesKey || first == 'j' || first == 'y';
    // An empty answer takes the default, Abbrechen; an unknown one is asked again.
    if (!read || yes || first == 'a' || first == 'n' || first == '\n' || first == '\r') {
      DrawBar();
      return read && yes;
    }
    Write(Formatted(kAskAgain, yesKey, yesKey == 'o' ? "OK" : "Wiederholen"));
  }
}

void ConsoleFeedback::PlainNotice(const std::string& text) { Notice(text); }

void ConsoleFeedback::Beep() {
  if (options_.Console.Output) Write("\a");
}

void ConsoleFeedback::SetStatusText(const std::string& text) { status_ = text; }

void ConsoleFeedback::RepaintNow() { DrawBar(); }

void ConsoleFeedback::SetProgressRange(int maximum) {
  maximum_ = maximum;
  position_ = 0;
  rangeSet_ = std::chrono::steady_clock::now();
}

void ConsoleFeedback::SetProgressPosition(int position) {
  position_ = position;
  // The operations put the bar back to 0 when their loop ends.
  if (position == 0) {
    ClearBar();
    maximum_ = 0;
    return;
  }
  DrawBar();
}

void ConsoleFeedback::PumpMessages() {
  if (session_ != nullptr && CancelSignalled()) session_->CancelRequested = 1;
}

void ConsoleFeedback::AllowCancel(bool /*allowed*/) {
  // Ctrl-C is always caught; a cancel request made outside a loop is seen
  // by the next loop that pumps.
}

void ConsoleFeedback::ClearBar() {
  if (!barShown_) return;
  Write("\r\033[K");
  barShown_ = false;
}

void ConsoleFeedback::DrawBar() {
  if (!options_.Console.Output || options_.Quiet || maximum_ <= 0 || session_ == nullptr) return;
  const uint64_t total =
      runBytes_ == RunBytes::kChipSize ? session_->device.MemorySize : session_->files.ByteCount;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - rangeSet_).count();
  Write("\r\033[K" + ProgressLine(status_, position_, maximum_, total, elapsed));
  barShown_ = true;
}

}  // namespace zevode
