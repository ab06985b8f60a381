#pragma once

#include <cstdint>

namespace zevode {

// Plain register access to an I/O port address: what the programmer link
// is built on. Implemented by ppdev, raw I/O, the simulated box and test ports.
class PortIo {
 public:
  virtual ~PortIo() = default;
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
};

}  // namespace zevode
