#include "ops/ChipReadout.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "files/HexFormat.h"
#include "link/ChipActions.h"
#include "link/LinkCommandScope.h"
#include "ops/HeaderBox.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

Answer ShowReadHeader(Session& session, HexFormat format) {
  const DeviceRecord& device = session.device;
  const std::string text = HeaderBoxText(
      device.ChipName, std::string("EEPROM auslesen ") + FormatLabel(FindHexFormat(format), HeaderOperation::kRead),
      ByteCountLine(device.MemorySize));
  return MessageBoxBeep(session, text, Buttons::kOkCancel);
}

uint32_t ReadChipBlock(Session& session, uint32_t end) {
  FileState& files = session.files;
  uint8_t* block = files.BlockBuffer.data();
  const uint32_t limit =
      static_cast<uint32_t>(std::min<uint64_t>(end, uint64_t{files.ChipAddress} + files.BlockBuffer.size()));
  uint32_t fill = 0;
  while (files.ChipAddress < limit && session.CancelRequested == 0 && !session.link.LinkFailed) {
    const uint8_t value = ReadByteAt(session, files.ChipAddress);
    if (session.link.LinkFailed) break;
    block[fill++] = value;
    ++files.ChipAddress;
    ProgressStep(session);
  }
  files.BlockFill = fill;
  return fill;
}

bool ReadChipContents(Session& session, std::vector<uint8_t>& contents) {
  FileState& files = session.files;
  const uint32_t size = session.device.MemorySize;
  contents.resize(size);
  StartReading(session);
  files.ChipAddress = 0;
  RestartAddressing(session);
  while (files.ChipAddress < size) {
    const uint32_t start = files.ChipAddress;
    const uint32_t count = ReadChipBlock(session, size);
    if (session.CancelRequested != 0 || session.link.LinkFailed) break;
    std::copy_n(files.BlockBuffer.begin(), count, contents.begin() + start);
  }
  EndReading(session);
  return session.CancelRequested == 0 && !session.link.LinkFailed;
}

StatusCode ReadChipIntoMemory(Session& session, std::vector<uint8_t>& contents) {
  LinkCommandScope command(session.link);
  SetProgressRange(session, session.device.MemorySize);
  EnterIdle(session);
  if (session.link.LinkFailed) return kTimeOut;
  session.feedback.AllowCancel(true);
  SetStatus(session, kContentsStatus);
  PowerUp(session);
  const bool whole = ReadChipContents(session, contents);
  PowerDown(session);
  SetProgressPosition(session, 0);
  if (session.link.LinkFailed) return kTimeOut;
  return whole ? kOk : kCancelled;
}

}  // namespace zevode
