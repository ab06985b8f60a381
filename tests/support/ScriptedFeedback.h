#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "session/Feedback.h"

namespace zevode {

inline std::string ButtonsName(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return "OK";
    case Buttons::kRetryCancel:
      return "RetryCancel";
    case Buttons::kOkCancel:
      return "OKCancel";
    case Buttons::kRetryAllCancel:
      return "RetryAllCancel";
  }
  return "?";
}

// Records every Feedback call, in order, as one line of text, and answers
// boxes from a script. Interface is Feedback itself for the layers below
// the window, or an extension of it (the window's ScriptedUi builds on this).
template <class Interface>
class RecordedFeedback : public Interface {
 public:
  // Every call, e.g. "MessageBox[OK] text", "SetProgressPosition 3".
  std::vector<std::string> calls;

  // Answers to MessageBox in order; when empty, the first button (OK or Retry).
  std::deque<Answer> answers;
  // Runs inside each PumpMessages, as if an event had been dispatched there.
  std::function<void()> onPump;
  // Runs inside each MessageBox before it is answered.
  std::function<void(const std::string&)> onMessageBox;

  int progressMaximum = 0;
  int progressPosition = 0;

  // The texts of the message boxes and plain notices, in order.
  std::vector<std::string> Notices() const {
    std::vector<std::string> notices;
    for (const std::string& call : calls) {
      for (const std::string prefix : {"MessageBox[", "PlainNotice "}) {
        if (call.rfind(prefix, 0) != 0) continue;
        const size_t textStart = prefix == "PlainNotice " ? prefix.size() : call.find("] ") + 2;
        notices.push_back(call.substr(textStart));
      }
    }
    return notices;
  }

  // The calls that begin with prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls) {
      if (call.rfind(prefix, 0) == 0) matching.push_back(call);
    }
    return matching;
  }

  Answer MessageBox(const std::string& text, Buttons buttons) override {
    Record("MessageBox[" + ButtonsName(buttons) + "] " + text);
    if (onMessageBox) onMessageBox(text);
    if (answers.empty()) {
      return buttons == Buttons::kRetryCancel || buttons == Buttons::kRetryAllCancel ? Answer::kRetry : Answer::kOk;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void PlainNotice(const std::string& text) override { Record("PlainNotice " + text); }
  void Beep() override { Record("Beep"); }
  void SetStatusText(const std::string& text) override { Record("SetStatusText " + text); }
  void RepaintNow() override { Record("RepaintNow"); }
  void SetProgressRange(int maximum) override {
    Record("SetProgressRange " + std::to_string(maximum));
    progressMaximum = maximum;
  }
  void SetProgressPosition(int position) override {
    Record("SetProgressPosition " + std::to_string(position));
    progressPosition = position;
  }
  void PumpMessages() override {
    Record("PumpMessages");
    if (onPump) onPump();
  }
  void AllowCancel(bool allowed) override { Record(std::string("AllowCancel ") + (allowed ? "1" : "0")); }

 protected:
  void Record(std::string call) { calls.push_back(std::move(call)); }
};

using ScriptedFeedback = RecordedFeedback<Feedback>;

}  // namespace zevode
