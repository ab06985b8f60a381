#pragma once

#include <cstdio>
#include <string>

#include "session/Feedback.h"

namespace zevode {

// Feedback that shows nothing: an OK/Cancel question (the header box) is
// answered OK; notices and the other questions go to stderr so that a
// failing run is seen.
class QuietFeedback : public Feedback {
 public:
  Answer MessageBox(const std::string& text, Buttons buttons) override {
    if (buttons == Buttons::kOkCancel) return Answer::kOk;
    std::fprintf(stderr, "%s\n", text.c_str());
    return Answer::kOk;
  }
  void PlainNotice(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  void Beep() override {}
  void SetStatusText(const std::string&) override {}
  void RepaintNow() override {}
  void SetProgressRange(int) override {}
  void SetProgressPosition(int) override {}
  void PumpMessages() override {}
  void AllowCancel(bool) override {}
};

}  // namespace zevode
