#pragma once

#include <cstdint>
#include <memory>

#include "link/PortIo.h"

// The process-wide link state: the port behind the link, the control-register
// shadow, the last status and the programmer register shadows.
struct ProgrammerLink {
  std::unique_ptr<PortIo> Port;  // none until port access was obtained
  uint8_t ControlShadow = 0;
  uint8_t LastStatus = 0;
  uint8_t Reg0Shadow = 0;
  uint8_t Reg2Shadow = 0;
  uint8_t Reg4Shadow = 0;
  uint8_t Reg8Shadow = 0;
};
