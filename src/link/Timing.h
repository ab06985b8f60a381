#pragma once

#include <cstdint>

namespace zevode {

struct Session;

// Bit 5 of programmer register 4: while it is set, each exchange with code 4
// lasts one timer tick of the programmer.
inline constexpr uint8_t kTimerBit = 0x20;

// count timer pulses, each one exchange with the timer bit set and one with
// it clear. A time-out ends the pulses at once (an erase time of thousands of
// pulses would otherwise wait out a time-out for each); the shadow is left
// with the bit clear.
void TimerPulses(Session& session, uint32_t count);

// Holds the timer bit for the tick count of milliseconds: k exchanges with
// the bit set, then one to clear it. A time-out ends the wait at once and
// leaves the bit set.
void WaitMilliseconds(Session& session, uint32_t milliseconds);

// Lets the port give the processor away for about `microseconds` while the
// chip works on its own (see PortIo::Pause); nothing without a port.
void PauseLink(Session& session, uint32_t microseconds);

}  // namespace zevode
