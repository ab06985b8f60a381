#include "session/ChipMethod.h"

namespace zevode {

ChipMethod ChipMethodOf(std::string_view chipName, uint8_t vppCode) {
  if (vppCode > kPollingVppLimit) return ChipMethod::kHighVoltage;
  if (vppCode > 0) return ChipMethod::kVppEraseEeprom;
  const bool sectorFlash = chipName.find("29C") != std::string_view::npos || chipName.find("29EE") != std::string_view::npos;
  return sectorFlash ? ChipMethod::kSectorFlash : ChipMethod::kEeprom;
}

bool EndsWriteByPolling(ChipMethod method) {
  switch (method) {
    case ChipMethod::kEeprom:
    case ChipMethod::kSectorFlash:
    case ChipMethod::kVppEraseEeprom:
      return true;
    case ChipMethod::kHighVoltage:
      return false;
  }
  return true;
}

bool ErasesWithProgrammingVoltage(ChipMethod method) {
  switch (method) {
    case ChipMethod::kEeprom:
    case ChipMethod::kSectorFlash:
      return false;
    case ChipMethod::kVppEraseEeprom:
    case ChipMethod::kHighVoltage:
      return true;
  }
  return false;
}

bool WritesWholeSectors(ChipMethod method) {
  switch (method) {
    case ChipMethod::kEeprom:
    case ChipMethod::kVppEraseEeprom:
    case ChipMethod::kHighVoltage:
      return false;
    case ChipMethod::kSectorFlash:
      return true;
  }
  return false;
}

bool ProgrammableByThisBox(ChipMethod method) {
  switch (method) {
    case ChipMethod::kEeprom:
    case ChipMethod::kSectorFlash:
    case ChipMethod::kVppEraseEeprom:
      return true;
    case ChipMethod::kHighVoltage:
      return false;
  }
  return false;
}

}  // namespace zevode
