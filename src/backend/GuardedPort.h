#pragma once

#include <cstdint>
#include <memory>

#include "base/PortIo.h"
#include "session/Session.h"

namespace zevode {

// A port back-end that is touched only at the three registers of a
// PortAdress that passes the rule of the settings file (0x200 to 0x400, or
// the base of a parallel port the system reports). The address can change
// at any time in the preferences dialog, where "0" or "378" (read as
// decimal) are accepted as typed; raw I/O would write to whatever device
// sits there. Any other address reads as an empty bus and takes no writes,
// and the first access to it shows the port notice. The rule is judged once
// per address, at the first access after the port is opened or PortAdress
// changed; every access compares the address with the judged one and the
// port with the window of registers that the verdict leaves.
class GuardedPort : public PortIo {
 public:
  GuardedPort(Session& session, std::unique_ptr<PortIo> port);

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  // The time and the pauses are the guarded port's own.
  uint64_t NowMicroseconds() override;
  void Pause(uint32_t microseconds) override;

 private:
  bool Reaches(uint16_t port) {
    if (session_.settings.PortAdress != judgedBase_) Judge();
    return static_cast<uint32_t>(port) - windowStart_ < windowSize_;
  }
  void Judge();

  Session& session_;
  std::unique_ptr<PortIo> port_;
  uint32_t judgedBase_;       // the PortAdress last judged
  uint32_t windowStart_ = 0;  // the registers it may reach: none until judged
  uint32_t windowSize_ = 0;
};

}  // namespace zevode
