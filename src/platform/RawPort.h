#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/PortIo.h"

namespace zevode {

// Direct port I/O (x86, root or CAP_SYS_RAWIO). Permission is asked for the
// three registers at the start and for any other address when it is first
// used; an address that is refused reads 0xFF and swallows writes.
class RawPort : public PortIo {
 public:
  // None when the process may not reach the three registers at base. An ISA
  // port with an extended control register is put in standard mode, and back
  // in the mode it was found in when the RawPort goes.
  static std::unique_ptr<RawPort> Open(uint16_t base);
  ~RawPort() override;
  RawPort(const RawPort&) = delete;
  RawPort& operator=(const RawPort&) = delete;

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  explicit RawPort(uint16_t base) : base_(base) {}
  bool Permitted(uint16_t port);

  uint16_t base_;
  std::optional<uint8_t> foundEcr_;
  std::bitset<0x10000> granted_;
  std::bitset<0x10000> refused_;
};

}  // namespace zevode
