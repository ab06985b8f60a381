#include "sim/ChipLog.h"

namespace zevode {

const char* ViolationText(ChipViolationKind kind) {
  switch (kind) {
    case ChipViolationKind::kVppAboveLimit:
      return "programming voltage above the chip's limit";
    case ChipViolationKind::kVppWithoutSupply:
      return "programming voltage without supply";
    case ChipViolationKind::kSupplyAboveLimit:
      return "supply above the chip's limit";
    case ChipViolationKind::kWrongSupplySwitch:
      return "supply through another package's switch";
    case ChipViolationKind::kWriteUnpowered:
      return "write while unpowered";
  }
  return "";
}

}  // namespace zevode
