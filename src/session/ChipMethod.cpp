#include "session/ChipMethod.h"

namespace zevode {

ChipMethod ChipMethodOf(std::string_view chipName, uint8_t vppCode) {
  if (vppCode > kPollingVppLimit) return ChipMethod::kHighVoltage;
  if (vppCode > 0) return ChipMethod::kVppEraseEeprom;
  const bool sectorFlash = chipName.find("29C") != std::string_view::npos || chipName.find("29EE") != std::string_view::npos;
  return sectorFlash ? ChipMethod::kSectorFlash : ChipMethod::kEeprom;
}

namespace {

// What a method means for the box, in one place.
struct MethodTraits {
  bool Polling;           // the end of a write is found by DATA polling
  bool VppErase;          // the chip erase raises the programming voltage
  bool WholeSectors;      // every write cycle rewrites a whole sector
  bool ProgrammableHere;  // this box can program it
};

MethodTraits TraitsOf(ChipMethod method) {
  switch (method) {
    case ChipMethod::kEeprom:
      return {true, false, false, true};
    case ChipMethod::kSectorFlash:
      return {true, false, true, true};
    case ChipMethod::kVppEraseEeprom:
      return {true, true, false, true};
    case ChipMethod::kHighVoltage:
      return {false, true, false, false};
  }
  return {true, false, false, true};
}

}  // namespace

bool EndsWriteByPolling(ChipMethod method) { return TraitsOf(method).Polling; }

bool ErasesWithProgrammingVoltage(ChipMethod method) { return TraitsOf(method).VppErase; }

bool WritesWholeSectors(ChipMethod method) { return TraitsOf(method).WholeSectors; }

bool ProgrammableByThisBox(ChipMethod method) { return TraitsOf(method).ProgrammableHere; }

}  // namespace zevode
