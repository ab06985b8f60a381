#include "ops/IdentityCheck.h"

#include "base/DisplayText.h"
#include "devices/KnownIdentities.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

std::string IdentityMismatchText(const DeviceRecord& device, const IdentityReading& found) {
  const ChipIdentity& expected = device.Identity;
  const std::string makerName = MakerName(expected.Maker);
  const std::string chipName = DisplayText(device.ChipName);
  const std::string owner = IdentityOwner(found.Maker, found.Device);
  return "Kennung " + IdentityCodes(found.Maker, found.Device) + " gefunden" +
         (owner.empty() ? "" : " (" + owner + ")") + ",\nerwartet " +
         CodesOf(expected.Maker, expected.Device, makerName.empty() ? chipName : makerName + " " + chipName);
}

StatusCode RunAfterIdentityCheck(Session& session, OnMismatch onMismatch,
                                 const std::function<StatusCode(Session&)>& operation) {
  const ChipIdentity& expected = session.device.Identity;
  if (expected.Entry == IdEntry::kNone) return operation(session);
  const std::optional<IdentityReading> found = ReadChipIdentity(session, expected.Entry);
  if (!found) return kTimeOut;
  if (found->Maker == expected.Maker && found->Device == expected.Device) return operation(session);

  const std::string text = IdentityMismatchText(session.device, *found);
  switch (onMismatch) {
    case OnMismatch::kAsk:
      if (MessageBoxBeep(session, text + kIdentityQuestionEnd, Buttons::kOkCancel) == Answer::kCancel) return kOk;
      return operation(session);
    case OnMismatch::kRefuse:
      MessageBoxBeep(session, text + kIdentityRefusalEnd);
      return kWrongChip;
  }
  return kWrongChip;
}

}  // namespace zevode
