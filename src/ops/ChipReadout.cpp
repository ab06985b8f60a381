#include "ops/ChipReadout.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "files/HexFormat.h"
#include "link/ChipActions.h"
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

}  // namespace zevode
