#pragma once

#include <cstdint>
#include <optional>

#include "base/PortIo.h"

namespace zevode {

// The extended control register (ECR) of an ECP-capable parallel port. Its
// mode bits (7 to 5) decide what the three plain registers do: in the ECP
// mode that firmware often leaves, the data port feeds a FIFO and the strobe
// is driven by hardware, so the programmer's handshake cannot work. The
// kernel's parport_pc puts every port with an ECR into PS2 mode when it
// probes it and again at every claim, so access through ppdev needs nothing;
// direct I/O must do it itself.
//
// Only ISA ports keep their ECR at base + 0x402; a PCI card's lies in a range
// of its own that only the kernel knows, and direct I/O leaves it alone.
inline constexpr uint16_t kEcrOffset = 0x402;
inline constexpr uint16_t kLowestPciBase = 0x400;
// Mode 000 (standard), error interrupt and DMA service off.
inline constexpr uint8_t kEcrStandardMode = 0x14;

// Finds the port's ECR as parport_pc does: the two FIFO bits of an empty
// FIFO (01), not the control register seen again (ports that decode only ten
// address bits show it every 0x400), and a mode that reads back as written.
// Puts the port in standard mode and returns the ECR as it was found, for
// RestoreExtendedControl; none when the port has no ECR (nothing is then
// written to base + 0x402). The control port is left with the strobe bit
// set throughout, so that the programmer sees no register request.
std::optional<uint8_t> EnterStandardMode(PortIo& io, uint16_t base);

// Puts the ECR back as EnterStandardMode found it.
void RestoreExtendedControl(PortIo& io, uint16_t base, uint8_t found);

}  // namespace zevode
