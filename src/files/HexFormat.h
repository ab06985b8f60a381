#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zevode {

// The nine data formats. The value is what the setting DataFormat stores; 0
// names no format (DetectFormat's answer for a file it cannot open).
enum class HexFormat : int {
  None = 0,
  Binary = 1,
  Intel8 = 2,
  Intel32 = 3,
  IntelMCS86 = 4,
  MotorolaS1 = 5,
  MotorolaS2 = 6,
  MotorolaS3 = 7,
  MosTechnology = 8,
  Tektronix = 9,
};

inline constexpr HexFormat kNoFormat = HexFormat::None;

// The value that the setting DataFormat stores, and back (any value that
// names no format becomes None).
inline constexpr int ToInt(HexFormat format) { return static_cast<int>(format); }
HexFormat HexFormatFromSetting(int value);

// The record families: one reader and one line formatter each.
enum class HexFamily { None, Intel, Motorola, Mos, Tektronix };

struct HexFormatInfo {
  HexFormat Format;
  const char* Name;
  const char* FilterText;  // the save dialog's entry; its index is value + 1
  HexFamily Family;
  // The width of a record's address: the format reaches 2^AddressBits
  // bytes and no more. 0: the file's length decides (binary).
  int AddressBits;
  const char* HeaderRecord;          // first line, or nullptr
  const char* IdentificationRecord;  // second line, or nullptr
  const char* EndRecord;             // last line, or nullptr
  // How each operation's header box names the format: each has its own words.
  struct {
    const char* Program;
    const char* Verify;
    const char* Read;
  } Label;
};

// One row per format, in value order.
std::span<const HexFormatInfo> HexFormats();
// The row of a value 1..9; nullptr for any other value.
const HexFormatInfo* FindHexFormat(int value);
const HexFormatInfo* FindHexFormat(HexFormat format);
HexFamily FamilyOf(HexFormat format);

// Whether every address of an image of size bytes can be written in format:
// size is at most 2^AddressBits (any size for binary). An address beyond
// would wrap round onto the first ones.
bool FormatHolds(HexFormat format, uint64_t size);

// Every written line ends with CR LF, on every platform.
inline constexpr const char* kLineEnd = "\r\n";

// The fixed records, as written.
inline constexpr const char* kMotorolaHeaderRecord = "S00E000051554153544F5220372E310C";
inline constexpr const char* kMotorolaS2IdentificationRecord = "S204000000FB";
// Written with all eight address digits that an S3 record has.
inline constexpr const char* kMotorolaS3IdentificationRecord = "S30500000000FA";
inline constexpr const char* kMotorolaS9EndRecord = "S9030000FC";
inline constexpr const char* kMotorolaS8EndRecord = "S804000000FB";
inline constexpr const char* kMotorolaS7EndRecord = "S70500000000FA";
inline constexpr const char* kIntelEndRecord = ":00000001FF";
inline constexpr const char* kMosEndRecord = ";0000000000";

// The last line of a saved file of format, for a file of dataRecords data
// records; empty for Tektronix, which has none. The MOS Technology end record
// carries the number of data records in its address and checksum fields, as
// the format's readers check ("%04lX" twice; ";0000000000" for none).
std::string EndRecordFor(HexFormat format, uint32_t dataRecords);

// The Intel address records that go before a block (without line end):
// type 02 names the segment address / 16, type 04 the upper 16 bits.
std::string ExtendedSegmentRecord(uint32_t address);
std::string ExtendedLinearRecord(uint32_t address);

// The same records written in place, for the formatters that write one
// before every 256 bytes: ":020000" type, the low 16 bits of value, the
// checksum. Returns the end of what was written.
inline constexpr uint8_t kExtendedSegmentType = 2;
inline constexpr uint8_t kExtendedLinearType = 4;
inline constexpr size_t kAddressRecordLength = 15;
char* PutAddressRecord(char* out, uint8_t type, uint32_t value);

}  // namespace zevode
