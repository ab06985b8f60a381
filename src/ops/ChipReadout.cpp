#include "ops/ChipReadout.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "files/HexFormat.h"
#include "link/Exchange.h"
#include "link/ProgrammerCommands.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

const char* ReadLabel(HexFormat format) {
  const HexFormatInfo* info = FindHexFormat(format);
  return info == nullptr ? "" : info->Label.Read;
}

Answer ShowReadHeader(Session& session, HexFormat format) {
  const DeviceRecord& device = session.device;
  const std::string text =
      "*** " + device.ChipName + " ***\n\n" + "*** EEPROM auslesen " + ReadLabel(format) + " ***\n\n" +
      Formatted("Anzahl Bytes: %lu (0x%lX)\n\n", static_cast<unsigned long>(device.MemorySize),
                static_cast<unsigned long>(device.MemorySize)) +
      "EEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";
  return MessageBoxBeep(session, text, Buttons::kOkCancel);
}

uint32_t ReadChipBlock(Session& session, uint32_t end) {
  FileState& files = session.files;
  uint8_t* block = files.BlockBuffer.data();
  const uint32_t limit =
      static_cast<uint32_t>(std::min<uint64_t>(end, uint64_t{files.ChipAddress} + files.BlockBuffer.size()));
  uint32_t fill = 0;
  while (files.ChipAddress < limit && session.CancelRequested == 0 && !session.link.LinkFailed) {
    SetChipAddress(session);
    const uint8_t value = ReadDataByte(session);
    if (session.link.LinkFailed) break;
    block[fill++] = value;
    ++files.ChipAddress;
    ProgressStep(session);
  }
  files.BlockFill = fill;
  return fill;
}

}  // namespace zevode
