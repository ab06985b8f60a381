#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "link/Exchange.h"
#include "link/ProgrammerCommands.h"
#include "link/Timing.h"
#include "session/Session.h"

namespace zevode {

// The write sequence of a programming run as the chip sees it, for tests of
// the chips and the box: the protection switched off first where the chip
// allows it (or the protected-write prefix before each page where it does
// not), each page loaded under one chip enable and awaited by polling its
// last byte, or by the fixed programming time of a high-voltage chip (the
// programming voltage stays off). Returns whether every page completed.
class PageWriter {
 public:
  explicit PageWriter(Session& session) : session_(session) {}

  void DisableProtection() {
    const DeviceRecord& device = session_.device;
    const std::optional<UnlockPair> unlock = UnlockAddresses(device.ProtEn);
    if (!unlock || device.ProtDis == 0) return;
    for (const auto& [address, byte] : {std::pair{unlock->A, 0xAA}, {unlock->B, 0x55}, {unlock->A, 0x80},
                                        {unlock->A, 0xAA}, {unlock->B, 0x55}, {unlock->A, 0x20}}) {
      CommandWrite(session_, address, static_cast<uint8_t>(byte));
    }
    WaitMilliseconds(session_, 100);
  }

  bool Write(uint32_t start, const std::vector<uint8_t>& data) {
    const DeviceRecord& device = session_.device;
    const std::optional<UnlockPair> unlock = UnlockAddresses(device.ProtEn);
    const uint32_t pageSize = PageSize();
    session_.files.ChipAddress = start;
    InvalidateAddressCache(session_);
    bool completed = true;
    for (uint32_t page = 0; page < data.size(); page += pageSize) {
      if (unlock && device.ProtDis == 0) {
        const uint32_t address = session_.files.ChipAddress;
        CommandWrite(session_, unlock->A, 0xAA);
        CommandWrite(session_, unlock->B, 0x55);
        CommandWrite(session_, unlock->A, 0xA0);
        session_.files.ChipAddress = address;
      }
      ChipEnable(session_, Line::kActive);
      for (uint32_t i = 0; i < pageSize; ++i) {
        WriteByteInPage(session_, data[page + i]);
        ++session_.files.ChipAddress;
      }
      completed = AwaitPage(data[page + pageSize - 1]) && completed;
    }
    ChipEnable(session_, Line::kInactive);
    return completed;
  }

 private:
  uint32_t PageSize() const { return session_.device.Pagesize > 1 ? session_.device.Pagesize : 1; }

  bool AwaitPage(uint8_t last) {
    const DeviceRecord& device = session_.device;
    if (device.VppCode > 120) {
      TimerPulses(session_, device.ProgramLoops);
      return true;
    }
    ChipEnable(session_, Line::kInactive);
    const uint32_t limit = device.ProgramLoops * PageSize();
    for (uint32_t failed = 0;;) {
      ChipEnable(session_, Line::kActive);
      OutputEnable(session_, Line::kActive);
      const bool done = ReadDataByte(session_) == last;
      if (!done) TimerPulses(session_, 1);
      OutputEnable(session_, Line::kInactive);
      ChipEnable(session_, Line::kInactive);
      if (done) return true;
      if (++failed >= limit) return false;
    }
  }

  Session& session_;
};

}  // namespace zevode
