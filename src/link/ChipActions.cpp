#include "link/ChipActions.h"

#include "link/Exchange.h"
#include "link/ProgrammerCommands.h"
#include "link/Timing.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr uint8_t kReleasedDataLines = 0xFF;

// Between two polls of a page write, which takes milliseconds: long enough
// that a waiting process sleeps most of the time, short against the write.
constexpr uint32_t kPollPauseMicroseconds = 500;

}  // namespace

void RestartAddressing(Session& session) { InvalidateAddressCache(session); }

void ReleaseDataLines(Session& session) { ExchangeByte(session, kCodeData, kReleasedDataLines); }

void StartPageLoad(Session& session) { ChipEnable(session, Line::kActive); }

void LoadByteAt(Session& session, uint32_t address, uint8_t byte) {
  session.files.ChipAddress = address;
  WriteByteInPage(session, byte);
}

void EndPageLoad(Session& session) { ChipEnable(session, Line::kInactive); }

bool PollUntilWritten(Session& session, uint8_t lastByte, uint64_t limit) {
  EndPageLoad(session);
  bool completed = false;
  uint64_t failed = 0;
  do {
    ChipEnable(session, Line::kActive);
    OutputEnable(session, Line::kActive);
    const uint8_t value = ReadDataByte(session);
    if (session.link.LinkFailed) return false;
    if (value == lastByte) {
      completed = true;
    } else {
      TimerPulses(session, 1);
      ++failed;
    }
    OutputEnable(session, Line::kInactive);
    ChipEnable(session, Line::kInactive);
    if (!completed) PauseLink(session, kPollPauseMicroseconds);
  } while (!completed && failed < limit && session.CancelRequested == 0);
  return completed;
}

void BeginTimedSequence(Session& session) {
  ProgrammerLink& link = session.link;
  link.SequenceTimed = true;
  link.SequenceInterrupted = false;
  link.LastExchangeMicroseconds.reset();
}

bool EndTimedSequence(Session& session) {
  ProgrammerLink& link = session.link;
  link.SequenceTimed = false;
  if (link.SequenceInterrupted) ++link.InterruptedSequences;
  return link.SequenceInterrupted;
}

void HoldWriteEnable(Session& session, uint32_t ticks) {
  ChipEnable(session, Line::kActive);
  WriteEnableLow(session);
  TimerPulses(session, ticks);
  WriteEnableHigh(session);
  ChipEnable(session, Line::kInactive);
}

}  // namespace zevode
