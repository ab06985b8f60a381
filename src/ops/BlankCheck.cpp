#include "ops/BlankCheck.h"

#include <optional>

#include "base/Format.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"
#include "link/ChipActions.h"
#include "link/LinkCommandScope.h"
#include "ops/HeaderBox.h"

namespace zevode {

namespace {

constexpr uint8_t kErased = 0xFF;

std::string HeaderText(const DeviceRecord& device) {
  return HeaderBoxText(device.ChipName, "EEPROM Leertest ", ByteCountLine(device.MemorySize));
}

std::string DifferenceText(uint32_t address, uint8_t value) {
  return Formatted("Blank Check Fehler\nAdresse %lu\nByte 0xFF\nGelesen 0x%02X", static_cast<unsigned long>(address),
                   value);
}

// Reads the chip from address 0; returns the last button pressed in a
// difference box, none when no byte differed. Stops at a Cancel, at
// "Abbrechen" and as soon as the link has failed.
std::optional<Answer> ReadAllBytes(Session& session) {
  std::optional<Answer> answer;
  uint32_t& address = session.files.ChipAddress;
  do {
    if (session.link.LinkFailed) break;
    const uint8_t value = ReadByteAt(session, address);
    if (session.link.LinkFailed) break;  // the value is what an earlier answer left
    if (value != kErased) answer = MessageBoxBeep(session, DifferenceText(address, value), Buttons::kRetryCancel);
    ++address;
    ProgressStep(session);
  } while (address < session.device.MemorySize && answer != Answer::kCancel && session.CancelRequested == 0);
  return answer;
}

}  // namespace

StatusCode BlankCheck(Session& session) {
  LinkCommandScope command(session.link);
  SetProgressRange(session, session.device.MemorySize);
  EnterIdle(session);
  // A programmer that did not answer while going idle has been reported; the
  // header would only ask for a chip that cannot be read.
  if (session.link.LinkFailed) return kTimeOut;
  if (MessageBoxBeep(session, HeaderText(session.device), Buttons::kOkCancel) == Answer::kCancel) return kOk;

  session.feedback.AllowCancel(true);
  SetStatus(session, kBlankCheckStatus);

  PowerUp(session);
  session.files.ChipAddress = 0;
  RestartAddressing(session);
  StartReading(session);
  const std::optional<Answer> answer = ReadAllBytes(session);
  EndReading(session);
  PowerDown(session);
  SetProgressPosition(session, 0);

  if (session.link.LinkFailed) return kTimeOut;
  if (answer == Answer::kCancel) return kVerifyDiffers;
  if (session.CancelRequested != 0) {
    MessageBoxBeep(session, kBlankCheckCancelled);
    return kVerifyDiffers;
  }
  if (answer) return kVerifyDiffers;
  MessageBoxBeep(session, kChipIsBlank);
  return kOk;
}

}  // namespace zevode
