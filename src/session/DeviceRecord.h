#pragma once

#include <cstdint>
#include <string>

#include "session/ChipIdentity.h"
#include "session/ChipMethod.h"

namespace zevode {

// The current chip's parameters, filled by every successful parse of a
// device line of the library.
struct DeviceRecord {
  std::string ChipName;
  int Package = 0;             // 24, 28 or 32 pins
  uint32_t VppMillivolts = 0;  // as written in the library
  uint8_t VppCode = 0;         // VppMillivolts / 100
  uint32_t VccMillivolts = 0;  // as written in the library
  uint8_t VccCode = 0;         // VccMillivolts / 50
  uint32_t Programtime = 0;    // microseconds
  uint32_t ProgramLoops = 0;   // timer ticks
  uint32_t Erasetime = 0;      // microseconds
  uint32_t EraseLoops = 0;     // timer ticks
  uint32_t MemorySize = 0;     // bytes
  uint32_t Pagesize = 0;       // bytes
  int ProtEn = 0;              // how write protection is switched on; 0 = none
  int ProtDis = 0;             // how write protection is switched off; 0 = none
  ChipMethod Method = ChipMethod::kEeprom;  // from ChipName and VppCode
  ChipIdentity Identity;       // the identity expected: the line's ID tag, else the chip's known one
};

}  // namespace zevode
