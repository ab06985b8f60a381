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

// Reads the powered chip from ChipAddress to its end, one progress step per
// byte, and hands each byte that is not 0xFF to `differs`, which says
// whether to read on. Stops at "Abbrechen" and as soon as the link has failed.
template <typename Differs>
void ReadCells(Session& session, Differs differs) {
  uint32_t& address = session.files.ChipAddress;
  bool goOn = true;
  do {
    if (session.link.LinkFailed) break;
    const uint8_t value = ReadByteAt(session, address);
    if (session.link.LinkFailed) break;  // the value is what an earlier answer left
    if (value != kErased) goOn = differs(address, value);
    ++address;
    ProgressStep(session);
  } while (address < session.device.MemorySize && goOn && session.CancelRequested == 0);
}

// Powered up, the chip is read from address 0 and powered down again.
template <typename Differs>
void ReadWholeChip(Session& session, Differs differs) {
  PowerUp(session);
  session.files.ChipAddress = 0;
  RestartAddressing(session);
  StartReading(session);
  ReadCells(session, differs);
  EndReading(session);
  PowerDown(session);
  SetProgressPosition(session, 0);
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

  // The last button pressed in a difference box, none when no byte differed.
  std::optional<Answer> answer;
  ReadWholeChip(session, [&](uint32_t address, uint8_t value) {
    answer = MessageBoxBeep(session, DifferenceText(address, value), Buttons::kRetryCancel);
    return answer != Answer::kCancel;
  });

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

std::optional<ChipCell> FirstNonBlankCell(Session& session) {
  SetProgressRange(session, session.device.MemorySize);
  std::optional<ChipCell> found;
  ReadWholeChip(session, [&](uint32_t address, uint8_t value) {
    found = ChipCell{address, value};
    return false;
  });
  if (session.link.LinkFailed) return std::nullopt;
  return found;
}

}  // namespace zevode
