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

  // The time as the chip behind the port lives it, in microseconds from an
  // arbitrary start: the monotonic clock for a real port, the simulated
  // clock for the simulated box. Load windows are measured with it.
  virtual uint64_t NowMicroseconds();

  // Gives the processor away for about `microseconds` while the chip works
  // on its own: a real port sleeps, so that a process in the real-time class
  // never runs out of its budget and is throttled in the middle of a page.
  virtual void Pause(uint32_t microseconds);
};

}  // namespace zevode
