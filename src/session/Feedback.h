#pragma once

#include <string>

namespace zevode {

// The narrow service that the operations, the link and the file layer need
// from whoever shows them to the user: boxes, beep, status, progress, the
// message pump and "Abbrechen". The window implements it, and so does the
// console front-end; tests record it.

// kRetryAllCancel: a difference box that also offers to go on to the end
// without a box per difference ("Alle", answered kAll).
enum class Buttons { kOk, kRetryCancel, kOkCancel, kRetryAllCancel };
enum class Answer { kOk, kRetry, kCancel, kAll };

class Feedback {
 public:
  virtual ~Feedback() = default;

  // Modal notices. MessageBox carries the information icon; PlainNotice is an
  // OK box with the warning icon. Neither beeps on its own.
  virtual Answer MessageBox(const std::string& text, Buttons buttons) = 0;
  virtual void PlainNotice(const std::string& text) = 0;
  virtual void Beep() = 0;

  // Status line, immediate repaint, progress bar (range 0 .. maximum).
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void RepaintNow() = 0;
  virtual void SetProgressRange(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;

  // Dispatches every pending event and returns; never waits. A cancel
  // request made meanwhile arrives in Session::CancelRequested.
  virtual void PumpMessages() = 0;

  // Makes "Abbrechen" usable (or not) while an operation runs.
  virtual void AllowCancel(bool allowed) = 0;
  // Whether a difference box may offer "Alle" (kRetryAllCancel): a window
  // can show the report that follows it; a console stops at a difference.
  virtual bool OffersGoingOnToTheEnd() const { return false; }
};

}  // namespace zevode
