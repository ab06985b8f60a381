#include "ops/ProgramBlock.h"

#include <algorithm>
#include <optional>

#include "base/Format.h"
#include "link/ChipActions.h"
#include "link/Timing.h"
#include "ops/EraseAndProtection.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr uint8_t kErased = 0xFF;

enum class PageState { kWritten, kRepeat, kStop };

// One past the last buffer index of the page that starts at index: pageSize
// bytes, but never past the block buffer nor past the chip's last cell.
uint32_t PageEnd(const Session& session, uint32_t index, uint32_t pageSize) {
  const FileState& files = session.files;
  const auto bufferSize = static_cast<uint32_t>(files.BlockBuffer.size());
  uint32_t length = std::min(pageSize, bufferSize - index);
  const uint32_t memorySize = session.device.MemorySize;
  if (files.ChipAddress < memorySize) length = std::min(length, memorySize - files.ChipAddress);
  return index + length;
}

// Loads the bytes of one page, 0xFF beyond the block's data, and advances
// index and ChipAddress. Stops at a dead link. Returns the last byte loaded.
uint8_t LoadPage(Session& session, uint32_t& index, uint32_t end) {
  FileState& files = session.files;
  uint8_t last = kErased;
  while (index < end && !session.link.LinkFailed) {
    last = index < files.BlockFill ? files.BlockBuffer[index] : kErased;
    LoadByteAt(session, files.ChipAddress, last);
    ++index;
    ++files.ChipAddress;
  }
  return last;
}

// High-voltage chips: the programming time, chip enable still active.
bool WaitProgramTime(Session& session) {
  TimerPulses(session, session.device.ProgramLoops);
  return !session.link.LinkFailed;
}

// Three attempts, then the question; Retry gives one more attempt.
PageState AfterFailedAttempt(Session& session, int& retries, uint32_t pageAddress) {
  if (--retries > 0) return PageState::kRepeat;
  retries = 1;
  const Answer answer = MessageBoxBeep(
      session, Formatted(kProgramTimeLimitFormat, static_cast<unsigned long>(pageAddress)), Buttons::kRetryCancel);
  return answer == Answer::kRetry ? PageState::kRepeat : PageState::kStop;
}

}  // namespace

void ProtectionEnablePrefix(Session& session) {
  const uint32_t kept = session.files.ChipAddress;
  if (const std::optional<UnlockPair> pair = UnlockAddresses(session.device.ProtEn)) {
    CommandWrite(session, pair->A, 0xAA);
    CommandWrite(session, pair->B, 0x55);
    CommandWrite(session, pair->A, 0xA0);
  }
  session.files.ChipAddress = kept;
}

StatusCode ProgramBlock(Session& session, uint32_t pageSize) {
  FileState& files = session.files;
  const DeviceRecord& device = session.device;
  // A block without data (a file that shrank since it was measured) has no
  // page to write; an empty page would only program 0xFF.
  if (files.BlockFill == 0) return kOk;

  pageSize = std::max<uint32_t>(pageSize, 1);
  const bool prefix = WriteProtectionPlan(device, session.settings).PrefixBeforeEachPage;
  const bool polling = EndsWriteByPolling(device.Method);
  const uint64_t pollLimit = uint64_t{device.ProgramLoops} * pageSize;

  int retries = kPageAttempts;
  uint32_t index = 0;
  RestartAddressing(session);
  PageState state = PageState::kWritten;
  do {
    const uint32_t pageIndex = index;
    const uint32_t pageAddress = files.ChipAddress;
    BeginTimedSequence(session);
    if (prefix) ProtectionEnablePrefix(session);
    StartPageLoad(session);
    const uint8_t lastByte = LoadPage(session, index, PageEnd(session, index, pageSize));
    const bool split = EndTimedSequence(session);
    bool completed = false;
    if (!session.link.LinkFailed) {
      completed = polling ? PollUntilWritten(session, lastByte, pollLimit) : WaitProgramTime(session);
    }
    if (session.link.LinkFailed) break;
    // A split load may still read back as written (a last byte equal to the
    // erased value does at once): it is a failed attempt all the same, once
    // the chip has finished what it took.
    if (split) completed = false;

    if (!completed) state = AfterFailedAttempt(session, retries, pageAddress);
    if (state == PageState::kWritten) {
      retries = kPageAttempts;
      ProgressStep(session);
    } else if (state == PageState::kRepeat) {
      index = pageIndex;
      files.ChipAddress = pageAddress;
      RestartAddressing(session);
      state = PageState::kWritten;
      EndPageLoad(session);
    }
  } while (index < files.BlockFill && state != PageState::kStop && session.CancelRequested == 0);
  EndPageLoad(session);

  if (session.link.LinkFailed) return kTimeOut;
  if (session.CancelRequested != 0 || state == PageState::kStop) {
    MessageBoxBeep(session, kProgrammingCancelled);
    return kCancelled;
  }
  return kOk;
}

}  // namespace zevode
