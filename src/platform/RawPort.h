#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/PortIo.h"

namespace zevode {

// The processor's own port access: permission for a range of addresses
// (ioperm, root or CAP_SYS_RAWIO), then single bytes in and out. Tests put
// a model of the bus in its place.
class RawIo : public PortIo {
 public:
  virtual bool Grant(uint16_t port, unsigned count) = 0;
};

// The x86 instructions; on other processors nothing is ever granted.
RawIo& MachineRawIo();

// The three bases that parallel ports have on the ISA bus.
inline constexpr uint16_t kStandardParallelBases[] = {0x278, 0x378, 0x3BC};

// Direct port I/O. It touches only a parallel port: one that the kernel
// reports (/proc parport map), or one at a standard base whose data register
// holds what was written to it. A serial port, a disk controller or a video
// card at an address the settings rule admits is never written; an address
// outside the port it serves reads 0xFF and swallows writes. When an access
// goes to the registers of another such port (the address was changed in the
// preferences) it serves that one instead.
class RawPort : public PortIo {
 public:
  // None when base is no parallel port by that rule, or the process may not
  // reach its registers. An ISA port with an extended control register is put
  // in standard mode, and back in the mode it was found in when the RawPort
  // goes or leaves it for another port.
  static std::unique_ptr<RawPort> Open(RawIo& io, const std::string& procDirectory, uint16_t base);
  ~RawPort() override;
  RawPort(const RawPort&) = delete;
  RawPort& operator=(const RawPort&) = delete;

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  struct Claim {
    uint16_t Base = 0;
    std::optional<uint8_t> FoundEcr;
  };
  RawPort(RawIo& io, std::string procDirectory, Claim claim);
  static std::optional<Claim> Take(RawIo& io, const std::string& procDirectory, uint16_t base);
  void Leave();
  bool Serve(uint16_t port);

  RawIo& io_;
  std::string procDirectory_;
  Claim claim_;
  std::bitset<0x10000> unserved_;  // addresses already found to belong to no parallel port
};

}  // namespace zevode
