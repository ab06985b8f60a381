#include "platform/RawPort.h"

#if defined(__i386__) || defined(__x86_64__)
#include <sys/io.h>
#define ZEVODE_RAW_IO 1
#endif

namespace zevode {

namespace {

constexpr uint8_t kEmptyBus = 0xFF;

class MachineIo : public RawIo {
 public:
  bool Grant(uint16_t port, unsigned count) override {
#ifdef ZEVODE_RAW_IO
    return ::ioperm(port, count, 1) == 0;
#else
    (void)port;
    (void)count;
    return false;
#endif
  }
  uint8_t In(uint16_t port) override {
#ifdef ZEVODE_RAW_IO
    return ::inb(port);
#else
    (void)port;
    return kEmptyBus;
#endif
  }
  void Out(uint16_t port, uint8_t value) override {
#ifdef ZEVODE_RAW_IO
    ::outb(value, port);
#else
    (void)port;
    (void)value;
#endif
  }
};

}  // namespace

RawIo& MachineRawIo() {
  static MachineIo machine;  // no state of its own
  return machine;
}

}  // namespace zevode
