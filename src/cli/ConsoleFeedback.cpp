#include "cli/ConsoleFeedback.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/Format.h"
#include "cli/CancelSignal.h"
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
constexpr const char* kNextChipPrompt = "Nächsten Baustein einsetzen, dann Enter (Ende: q): ";
constexpr const char* kNextChipAgain = "Bitte Enter (nächster Baustein) oder q (Ende) eingeben.\n";

// The notices that report success: -q leaves them out.
constexpr std::array kSuccessNotices = {kChipIsBlank, kVerifyClean, kChipReadNotice, kChipErasedNotice};

bool IsSuccessNotice(const std::string& text) {
  return std::find(kSuccessNotices.begin(), kSuccessNotices.end(), text) != kSuccessNotices.end();
}

// The notice of a chip that the erase left not erased, known by its first line.
bool IsNotErasedNotice(const std::string& text) {
  const std::string_view format(kNotErasedFormat);
  return text.compare(0, format.find('\n'), format, 0, format.find('\n')) == 0;
}

// The text's lines without their surrounding blanks, empty ones left out, joined with ", ".
std::string OneLine(const std::string& text) {
  std::string joined;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const size_t first = text.find_first_not_of(' ', start);
    const size_t last = text.find_last_not_of(' ', end == 0 ? 0 : end - 1);
    if (first < end && last != std::string::npos && last >= first) {
      joined += (joined.empty() ? "" : ", ") + text.substr(first, last - first + 1);
    }
    start = end + 1;
  }
  return joined;
}

}  // namespace

ConsoleFeedback::ConsoleFeedback(Options options, std::FILE* out, std::FILE* in)
    : options_(options), out_(out), in_(in) {}

void ConsoleFeedback::Attach(Session& session, RunBytes bytes) {
  session_ = &session;
  runBytes_ = bytes;
}

void ConsoleFeedback::StartChip(bool okWithoutAsking) {
  declined_ = false;
  firstDifference_.clear();
  options_.Yes = options_.Yes || okWithoutAsking;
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
      if (firstDifference_.empty() && IsNotErasedNotice(text)) firstDifference_ = OneLine(text);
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
      if (firstDifference_.empty()) firstDifference_ = OneLine(text);
      Notice(text);
      if (options_.Console.Input && AskAtTerminal(kRetryPrompt, 'w')) return Answer::kRetry;
      return Answer::kCancel;
  }
  return Answer::kCancel;
}

std::optional<std::string> ConsoleFeedback::ReadAnswer() {
  char answer[64] = {};
  // A signal interrupts the wait and leaves no answer.
  const bool read = std::fgets(answer, sizeof answer, in_) != nullptr && !CancelSignalled();
  // The rest of a long answer belongs to this question, not to the next one.
  if (read && std::strchr(answer, '\n') == nullptr) {
    int rest = 0;
    do {
      rest = std::fgetc(in_);
    } while (rest != '\n' && rest != EOF);
  }
  if (!read) {
    Write("\n");
    return std::nullopt;
  }
  std::string line(answer);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

void ConsoleFeedback::Summary(const std::string& text) {
  if (!options_.Quiet) Notice(text);
}

bool ConsoleFeedback::AskAtTerminal(const std::string& prompt, char yesKey) {
  ClearBar();
  for (;;) {
    Write(prompt);
    // No answer (the input's end, or Ctrl-C): Cancel.
    const std::optional<std::string> answer = ReadAnswer();
    const int first = answer && !answer->empty() ? std::tolower(static_cast<unsigned char>(answer->front())) : 0;
    const bool yes = first == yesKey || first == 'j' || first == 'y';
    // An empty answer takes the default, Abbrechen; an unknown one is asked again.
    if (!answer || yes || first == 'a' || first == 'n' || first == 0) {
      DrawBar();
      return answer && yes;
    }
    Write(Formatted(kAskAgain, yesKey, yesKey == 'o' ? "OK" : "Wiederholen"));
  }
}

ConsoleFeedback::NextChip ConsoleFeedback::AskForNextChip() {
  ClearBar();
  for (;;) {
    Write(kNextChipPrompt);
    const std::optional<std::string> answer = ReadAnswer();
    // A terminal echoes the line end of the answer; a script's answer is not shown.
    if (answer && !options_.Console.Input) Write("\n");
    if (CancelSignalled()) return NextChip::kCancelled;
    if (!answer || *answer == "q" || *answer == "Q") return NextChip::kStop;
    if (answer->empty()) return NextChip::kNext;
    Write(kNextChipAgain);
  }
}

void ConsoleFeedback::PlainNotice(const std::string& text) { Notice(text); }

void ConsoleFeedback::Beep() {
  if (options_.Console.Output && !silent_) Write("\a");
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
