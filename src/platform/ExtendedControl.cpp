#include "platform/ExtendedControl.h"

namespace zevode {

namespace {

constexpr uint8_t kFifoBits = 0x03;
constexpr uint8_t kFifoEmpty = 0x01;
constexpr uint8_t kFifoFull = 0x02;
// Strobe set, so that no register request reaches the programmer; bit 1 is
// toggled for the alias test.
constexpr uint8_t kProbeControl = 0x0D;
constexpr uint8_t kIdleControl = 0x01;

bool ProbeFindsRegister(PortIo& io, uint16_t controlPort, uint16_t ecr) {
  io.Out(controlPort, kProbeControl);
  if ((io.In(ecr) & kFifoBits) == (kProbeControl & kFifoBits)) {
    // The same bits as the control port: toggle one there and see whether
    // the ECR follows.
    io.Out(controlPort, kProbeControl ^ kFifoFull);
    const uint8_t control = io.In(controlPort);
    if ((io.In(ecr) & kFifoFull) == (control & kFifoFull)) return false;
  }
  return (io.In(ecr) & kFifoBits) == kFifoEmpty;
}

}  // namespace

std::optional<uint8_t> EnterStandardMode(PortIo& io, uint16_t base) {
  if (base >= kLowestPciBase) return std::nullopt;
  const auto controlPort = static_cast<uint16_t>(base + 2);
  const auto ecr = static_cast<uint16_t>(base + kEcrOffset);
  const bool found = ProbeFindsRegister(io, controlPort, ecr);
  io.Out(controlPort, kIdleControl);
  if (!found) return std::nullopt;
  const uint8_t before = io.In(ecr);
  io.Out(ecr, kEcrStandardMode);
  if (io.In(ecr) != (kEcrStandardMode | kFifoEmpty)) {
    io.Out(ecr, before);
    return std::nullopt;
  }
  return before;
}

void RestoreExtendedControl(PortIo& io, uint16_t base, uint8_t found) {
  io.Out(static_cast<uint16_t>(base + kEcrOffset), found);
}

}  // namespace zevode
