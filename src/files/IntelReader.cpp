// The Intel record family: ":LLAAAATT" + data + CC.

#include "session/Session.h"
#include "base/StatusCode.h"
#include "files/HexChecksum.h"
#include "files/HexRecordReaders.h"

namespace zevode {

namespace {
constexpr uint32_t kData = 0x00;
constexpr uint32_t kEndOfFile = 0x01;
constexpr uint32_t kExtendedSegment = 0x02;
constexpr uint32_t kExtendedLinear = 0x04;
}  // namespace

StatusCode ReadIntelRecord(Session& session) {
  FileState& files = session.files;
  files.BlockFill = 0;
  HexLine line;
  // An Intel file must end with its end record.
  if (!ReadRecordLine(files, line)) return kFileError;
  if (line.At(1) != ':') return ReportStartMissing(session);

  const uint32_t count = ParseHexByte(line.From(2));
  const uint32_t type = ParseHexByte(line.From(8));
  uint32_t sum = count + type;
  // The end record, also in its shortened form ":00000001".
  if (type == kEndOfFile && count == 0) return kEndOfHexData;

  TrimRecordLine(line);
  if (line.Length != 2 * count + 11) return ReportLength(session, line.Length, 2 * count + 11);
  const uint32_t address = ParseHexField(line.From(4), 4);
  files.ChipAddress = address;
  sum += AddressByteSum(address);
  if (count == 0 || type == kEndOfFile) return kFileError;

  const char* data = line.From(10);
  if (type == kData) {
    sum += TakeDataBytes(files, data, count);
  } else if (type == kExtendedSegment || type == kExtendedLinear) {
    // The checksum covers the address value, characters 10 to 13, whatever
    // the byte count says.
    const uint32_t value = ParseHexField(data, 4);
    sum += AddressByteSum(value);
    files.BaseOffset = type == kExtendedSegment ? value * 16 : value << 16;
  } else {
    // Start address records (03, 05) and unknown types end the pass below;
    // their checksum covers their bytes.
    sum += SumDataBytes(data, count);
  }
  files.ChipAddress = address + files.BaseOffset;
  // An address record counts with its own two bytes at the new base.
  RaiseHighestAddress(files, files.ChipAddress, count);

  if (ChecksumFails(session, ParseHexByte(line.From(10 + 2 * count)), IntelChecksum(sum))) return kFileError;
  if (type == kExtendedSegment || type == kExtendedLinear) return kRecordWithoutData;
  // Start address records (03, 05) and unknown types end the pass.
  return files.BlockFill > 0 ? kOk : kFileError;
}

}  // namespace zevode
