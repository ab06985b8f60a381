#include "ops/ProgramBlock.h"

#include <algorithm>
#include <optional>

#include "base/Format.h"
#include "link/Exchange.h"
#include "link/ProgrammerCommands.h"
#include "link/Timing.h"
#include "ops/EraseAndProtection.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr uint8_t kErased = 0xFF;

enum class PageState { kWritten, kRepeat, kStop };

// One past the last buffer index of the page that starts at index: Pagesize
// bytes, but never past the block buffer nor past the chip's last cell.
uint32_t PageEnd(const Session& session, uint32_t index, uint32_t pageSize) {
  const FileState& files = session.files;
  const auto bufferSize = static_cast<uint32_t>(files.BlockBuffer.size());
  uint32_t length = std::min(pageSize, bufferSize - index);
  const uint32_t memorySize = session.device.MemorySize;
  if (files.ChipAddress < memorySize) length = std::min(length, memorySize - files.ChipAddress);
  return index + length;
}

// Writes the bytes of one page under an active chip enable, 0xFF beyond the
// block's data, and advances index and ChipAddress. Stops at a dead link.
// Returns the last byte written.
uint8_t WritePage(Session& session, uint32_t& index, uint32_t end) {
  FileState& files = session.files;
  uint8_t last = kErased;
  while (index < end && !session.link.LinkFailed) {
    last = index < files.BlockFill ? files.BlockBuffer[index] : kErased;
    WriteByteInPage(session, last);
    ++index;
    ++files.ChipAddress;
  }
  return last;
}

// DATA polling: the address lines still present the page's last byte, which
// reads back as written once the chip has finished the page. At least one
// poll; at most `limit` failed ones; a cancel request ends it at once. An
// answer after a time-out is stale and never counts as completion.
bool PollPage(Session& session, uint8_t lastByte, uint64_t limit) {
  ChipEnable(session, Line::kInactive);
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
  } while (!completed && failed < limit && session.CancelRequested == 0);
  return completed;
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

StatusCode ProgramBlock(Session& session) {
  FileState& files = session.files;
  const DeviceRecord& device = session.device;
  // A block without data (a file that shrank since it was measured) has no
  // page to write; an empty page would only program 0xFF.
  if (files.BlockFill == 0) return kOk;

  const uint32_t pageSize = std::max<uint32_t>(device.Pagesize, 1);
  const bool prefix = WriteProtectionPlan(device, session.settings).PrefixBeforeEachPage;
  const bool polling = device.VppCode <= kPollingVppLimit;
  const uint64_t pollLimit = uint64_t{device.ProgramLoops} * pageSize;

  int retries = kPageAttempts;
  uint32_t index = 0;
  InvalidateAddressCache(session);
  PageState state = PageState::kWritten;
  do {
    const uint32_t pageIndex = index;
    const uint32_t pageAddress = files.ChipAddress;
    if (prefix) ProtectionEnablePrefix(session);
    ChipEnable(session, Line::kActive);
    const uint8_t lastByte = WritePage(session, index, PageEnd(session, index, pageSize));
    bool completed = false;
    if (!session.link.LinkFailed) {
      completed = polling ? PollPage(session, lastByte, pollLimit) : WaitProgramTime(session);
    }
    if (session.link.LinkFailed) break;

    if (!completed) state = AfterFailedAttempt(session, retries, pageAddress);
    if (state == PageState::kWritten) {
      retries = kPageAttempts;
      ProgressStep(session);
    } else if (state == PageState::kRepeat) {
      index = pageIndex;
      files.ChipAddress = pageAddress;
      InvalidateAddressCache(session);
      state = PageState::kWritten;
      ChipEnable(session, Line::kInactive);
    }
  } while (index < files.BlockFill && state != PageState::kStop && session.CancelRequested == 0);
  ChipEnable(session, Line::kInactive);

  if (session.link.LinkFailed) return kTimeOut;
  if (session.CancelRequested != 0 || state == PageState::kStop) {
    MessageBoxBeep(session, kProgrammingCancelled);
    return kCancelled;
  }
  return kOk;
}

}  // namespace zevode
