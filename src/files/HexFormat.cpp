#include "files/HexFormat.h"

#include <array>

#include "base/Format.h"
#include "files/HexChecksum.h"

namespace zevode {

namespace {

constexpr std::array<HexFormatInfo, 9> kHexFormats = {{
    {HexFormat::Binary, "Binary", "*.BIN Binär", HexFamily::None, 0, nullptr, nullptr, nullptr},
    {HexFormat::Intel8, "Intel8", "*.HEX Intel8", HexFamily::Intel, 16, nullptr, nullptr, kIntelEndRecord},
    {HexFormat::Intel32, "Intel32", "*.HEX Intel32", HexFamily::Intel, 32, nullptr, nullptr, kIntelEndRecord},
    {HexFormat::IntelMCS86, "IntelMCS86", "*.HEX IntelMCS", HexFamily::Intel, 20, nullptr, nullptr,
     kIntelEndRecord},
    {HexFormat::MotorolaS1, "MotorolaS1", "*.HEX Motorola S1 Exorciser", HexFamily::Motorola, 16,
     kMotorolaHeaderRecord, nullptr, kMotorolaS9EndRecord},
    {HexFormat::MotorolaS2, "MotorolaS2", "*.HEX Motorola S2 Exormax", HexFamily::Motorola, 24,
     kMotorolaHeaderRecord, kMotorolaS2IdentificationRecord, kMotorolaS8EndRecord},
    {HexFormat::MotorolaS3, "MotorolaS3", "*.HEX Motorola S3 32Bit", HexFamily::Motorola, 32,
     kMotorolaHeaderRecord, kMotorolaS3IdentificationRecord, kMotorolaS7EndRecord},
    {HexFormat::MosTechnology, "MosTechnology", "*.HEX MOS Technology", HexFamily::Mos, 16, nullptr,
     nullptr, kMosEndRecord},
    {HexFormat::Tektronix, "Tektronix", "*.HEX Tektronix", HexFamily::Tektronix, 16, nullptr, nullptr,
     nullptr},
}};

// The two address records differ only in their type and in the value.
std::string AddressRecord(const char* format, uint8_t type, uint32_t value) {
  const uint8_t sum = static_cast<uint8_t>(2 + type + (value >> 8) + value);
  return Formatted(format, static_cast<unsigned long>(value & 0xFFFF), IntelChecksum(sum));
}

}  // namespace

std::span<const HexFormatInfo> HexFormats() { return kHexFormats; }

const HexFormatInfo* FindHexFormat(int value) {
  if (value < 1 || value > static_cast<int>(kHexFormats.size())) return nullptr;
  return &kHexFormats[static_cast<size_t>(value - 1)];
}

const HexFormatInfo* FindHexFormat(HexFormat format) { return FindHexFormat(ToInt(format)); }

HexFormat HexFormatFromSetting(int value) {
  const HexFormatInfo* info = FindHexFormat(value);
  return info == nullptr ? HexFormat::None : info->Format;
}

HexFamily FamilyOf(HexFormat format) {
  const HexFormatInfo* info = FindHexFormat(format);
  return info == nullptr ? HexFamily::None : info->Family;
}

std::string EndRecordFor(HexFormat format, uint32_t dataRecords) {
  if (format == HexFormat::MosTechnology) {
    const auto count = static_cast<unsigned long>(dataRecords & 0xFFFF);
    return Formatted(";00%04lX%04lX", count, count);
  }
  const HexFormatInfo* info = FindHexFormat(format);
  return info == nullptr || info->EndRecord == nullptr ? std::string() : std::string(info->EndRecord);
}

std::string ExtendedSegmentRecord(uint32_t address) {
  return AddressRecord(":02000002%04lX%02X", 2, address >> 4);
}

std::string ExtendedLinearRecord(uint32_t address) {
  return AddressRecord(":02000004%04lX%02X", 4, address >> 16);
}

}  // namespace zevode
