#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/PortIo.h"

namespace zevode {

struct Session;

// A port back-end that is touched only at the three registers of a
// PortAdress that passes the rule of the settings file (0x200 to 0x400, or
// the base of a parallel port the system reports). The address can change
// at any time in the preferences dialog, where "0" or "378" (read as
// decimal) are accepted as typed; raw I/O would write to whatever device
// sits there. Any other address reads as an empty bus and takes no writes,
// and the first access to it shows the port notice.
class GuardedPort : public PortIo {
 public:
  GuardedPort(Session& session, std::unique_ptr<PortIo> port);

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  // The time and the pauses are the guarded port's own.
  uint64_t NowMicroseconds() override;
  void Pause(uint32_t microseconds) override;

 private:
  bool Reaches(uint16_t port);

  Session& session_;
  std::unique_ptr<PortIo> port_;
  std::optional<uint32_t> checkedBase_;  // the PortAdress last judged
  bool accepted_ = false;                // and the verdict
};

}  // namespace zevode
