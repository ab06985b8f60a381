#include "ops/ReadChipToFile.h"

#include "link/LinkCommandScope.h"
#include "link/ChipActions.h"
#include "ops/ChipReadout.h"
#include "ops/SaveBinaryFile.h"
#include "ops/SaveHexFile.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr uint32_t kSixteenBitLimit = 65536;
constexpr int kSixteenBits = 16;

}  // namespace

bool TooBigForFormat(uint32_t memorySize, HexFormat format) {
  const HexFormatInfo* info = FindHexFormat(format);
  return memorySize > kSixteenBitLimit && info != nullptr && info->AddressBits == kSixteenBits;
}

StatusCode ReadChipToFile(Session& session, const std::string& path, HexFormat format) {
  LinkCommandScope command(session.link);
  SetProgressRange(session, session.device.MemorySize);
  EnterIdle(session);
  StatusCode result = kWriteFailed;
  // A programmer that did not answer while going idle has been reported; the
  // header would only ask for a chip that cannot be read.
  bool refused = false;
  bool saving = false;  // the save powers down itself
  if (!session.link.LinkFailed) {
    refused = ShowReadHeader(session, format) == Answer::kCancel;
    saving = !refused;
    if (saving) {
      result = FamilyOf(format) == HexFamily::None ? SaveBinaryFile(session, path) : SaveHexFile(session, path, format);
    }
  }
  if (!saving) PowerDown(session);
  SetProgressPosition(session, 0);
  if (session.CancelRequested != 0) MessageBoxBeep(session, kSaveCancelledNotice);
  // The result only once the chip is off: a link that died in the
  // power-down has been reported, and then nothing is success.
  if (refused) return kOk;  // nothing read, nothing written
  if (result != kOk) return result;
  if (session.link.LinkFailed) return kTimeOut;
  MessageBoxBeep(session, kChipReadNotice);
  return kOk;
}

}  // namespace zevode
