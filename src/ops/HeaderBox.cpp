#include "ops/HeaderBox.h"

#include "base/Format.h"

namespace zevode {

std::string HeaderBoxText(const std::string& chipName, const std::string& title, const std::string& details) {
  return "*** " + chipName + " ***\n\n*** " + title + " ***\n\n" + details + kSocketInstruction;
}

std::string ByteCountLine(uint32_t count) {
  const auto value = static_cast<unsigned long>(count);
  return Formatted("Anzahl Bytes: %lu (0x%lX)\n\n", value, value);
}

std::string HighestAddressLine(uint32_t address) {
  const auto value = static_cast<unsigned long>(address);
  return Formatted("Höchste Adresse: %lu (0x%lX)\n\n", value, value);
}

const char* FormatLabel(const HexFormatInfo* info, HeaderOperation operation) {
  if (info == nullptr) return "";
  switch (operation) {
    case HeaderOperation::kProgram:
      return info->Label.Program;
    case HeaderOperation::kVerify:
      return info->Label.Verify;
    case HeaderOperation::kRead:
      return info->Label.Read;
  }
  return "";
}

}  // namespace zevode
