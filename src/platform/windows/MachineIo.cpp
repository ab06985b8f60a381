#include "SystemQueries.h"
#include "platform/OsDetection.h"
#include "platform/RawPort.h"

namespace zevode {

namespace {

// The processor's port instructions. Windows 95, 98 and ME let every process
// use them; the NT family only a process that opened the giveio driver's
// device. Without that grant the instruction would fault, so no address is
// granted then and the port is never touched.
class MachineIo : public RawIo {
 public:
  bool Grant(uint16_t /*port*/, unsigned /*count*/) override {
    const std::optional<WindowsVersion> version = QueryWindowsVersion();
    return version && (version->PlatformId == kWindows95Family || OpenGiveioDevice());
  }
  uint8_t In(uint16_t port) override {
    uint8_t value = 0;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
  }
  void Out(uint16_t port, uint8_t value) override { asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port)); }
};

}  // namespace

RawIo& MachineRawIo() {
  static MachineIo machine;  // no state of its own
  return machine;
}

}  // namespace zevode
