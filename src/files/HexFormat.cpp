#include "files/HexFormat.h"

#include <array>
#include <string_view>

#include "base/Format.h"
#include "files/HexChecksum.h"
#include "files/HexText.h"

namespace zevode {

namespace {

constexpr std::array<HexFormatInfo, 9> kHexFormats = {{
    {HexFormat::Binary, "Binary", "*.BIN Binär", HexFamily::None, 0, nullptr, nullptr, nullptr,
     {"(BIN)", "(BIN)", "(BIN)"}},
    {HexFormat::Intel8, "Intel8", "*.HEX Intel8", HexFamily::Intel, 16, nullptr, nullptr, kIntelEndRecord,
     {"(Intel 8 Hex)", "(Intel 8 Hex)", "(Intel8HEX)"}},
    {HexFormat::Intel32, "Intel32", "*.HEX Intel32", HexFamily::Intel, 32, nullptr, nullptr, kIntelEndRecord,
     {"(Intel 32 Hex)", "(Intel 32 Hex)", "(Intel32-HEX)"}},
    {HexFormat::IntelMCS86, "IntelMCS86", "*.HEX IntelMCS", HexFamily::Intel, 20, nullptr, nullptr,
     kIntelEndRecord,
     {"(Intel MCS86 Hex)", "(Intel MCS86 Hex)", "(IntelMCS86-HEX)"}},
    {HexFormat::MotorolaS1, "MotorolaS1", "*.HEX Motorola S1 Exorciser", HexFamily::Motorola, 16,
     kMotorolaHeaderRecord, nullptr, kMotorolaS9EndRecord,
     {"(Motorola S1 Exorcisor Hex)", "(Motorola S1 Exorciser Hex)", "(Motorola Exorciser S1-HEX)"}},
    {HexFormat::MotorolaS2, "MotorolaS2", "*.HEX Motorola S2 Exormax", HexFamily::Motorola, 24,
     kMotorolaHeaderRecord, kMotorolaS2IdentificationRecord, kMotorolaS8EndRecord,
     {"(Motorola S2 Exormax Hex)", "(Motorola S2 Exormax Hex)", "(Motorola Exormax S2-HEX)"}},
    {HexFormat::MotorolaS3, "MotorolaS3", "*.HEX Motorola S3 32Bit", HexFamily::Motorola, 32,
     kMotorolaHeaderRecord, kMotorolaS3IdentificationRecord, kMotorolaS7EndRecord,
     {"(Motorola S3 Hex)", "(Motorola S3 32Bit Hex)", "(Motorola 32Bit S3-HEX)"}},
    {HexFormat::MosTechnology, "MosTechnology", "*.HEX MOS Technology", HexFamily::Mos, 16, nullptr,
     nullptr, kMosEndRecord,
     {"(MOS Technology Hex)", "(MOS Technology Hex)", "(MOS Technology HEX)"}},
    {HexFormat::Tektronix, "Tektronix", "*.HEX Tektronix", HexFamily::Tektronix, 16, nullptr, nullptr,
     nullptr,
     {"(Tektronix Hex)", "(Tektronix Hex)", "(Tektronix HEX)"}},
}};

std::string AddressRecord(uint8_t type, uint32_t value) {
  char record[kAddressRecordLength];
  const char* end = PutAddressRecord(record, type, value);
  return std::string(record, static_cast<size_t>(end - record));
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

bool FormatHolds(HexFormat format, uint64_t size) {
  const HexFormatInfo* info = FindHexFormat(format);
  return info == nullptr || info->AddressBits == 0 || size <= uint64_t{1} << info->AddressBits;
}

std::string EndRecordFor(HexFormat format, uint32_t dataRecords) {
  if (format == HexFormat::MosTechnology) {
    // The MOS Technology end record: byte count 00, the number of data
    // records as its address and, where other records have their checksum,
    // that number again. Readers check it against the records they read; a
    // file without data records ends with ";0000000000".
    const auto count = static_cast<unsigned long>(dataRecords & 0xFFFF);
    return Formatted(";00%04lX%04lX", count, count);
  }
  const HexFormatInfo* info = FindHexFormat(format);
  return info == nullptr || info->EndRecord == nullptr ? std::string() : std::string(info->EndRecord);
}

std::string ExtendedSegmentRecord(uint32_t address) { return AddressRecord(kExtendedSegmentType, address >> 4); }

std::string ExtendedLinearRecord(uint32_t address) { return AddressRecord(kExtendedLinearType, address >> 16); }

// The two address records differ only in their type and in the value.
char* PutAddressRecord(char* out, uint8_t type, uint32_t value) {
  const uint8_t sum = static_cast<uint8_t>(2 + type + (value >> 8) + value);
  constexpr char kLead[] = ":020000";
  for (const char c : std::string_view(kLead)) *out++ = c;
  out = PutHexByte(out, type);
  out = PutHex(out, value & 0xFFFF, 4);
  return PutHexByte(out, IntelChecksum(sum));
}

}  // namespace zevode
