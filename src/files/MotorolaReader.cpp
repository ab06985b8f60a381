// The Motorola S-record family: "S" type LL address data CC.

#include "session/Session.h"
#include "base/StatusCode.h"
#include "files/HexChecksum.h"
#include "files/HexRecordReaders.h"

namespace zevode {

namespace {

// Address bytes of the data record types S1, S2, S3; 0 for any other line.
uint32_t AddressWidth(const HexLine& line) {
  if (line.At(1) != 'S') return 0;
  switch (line.At(2)) {
    case '1':
      return 2;
    case '2':
      return 3;
    case '3':
      return 4;
    default:
      return 0;
  }
}

}  // namespace

StatusCode ReadMotorolaRecord(Session& session) {
  FileState& files = session.files;
  files.BlockFill = 0;
  HexLine line;
  if (!ReadRecordLine(files, line)) return kFileError;
  if (line.At(1) == 'S') {
    const char type = line.At(2);
    if (type == '0') return kRecordWithoutData;  // header
    if (type == '9' || type == '8' || type == '7') return kEndOfHexData;
  }
  const uint32_t width = AddressWidth(line);
  if (width == 0) return ReportStartMissing(session);

  const uint32_t count = ParseHexByte(line.From(3));
  uint32_t sum = count;
  if (count == width + 1) return kRecordWithoutData;  // such as the identification records
  // The byte count must hold the address and the checksum; read on, a
  // smaller one would make the number of data bytes negative.
  if (count < width + 1) return ReportCountTooSmall(session, count, width + 1);

  TrimRecordLine(line);
  if (line.Length != 2 * count + 4) return ReportLength(session, line.Length, 2 * count + 4);
  const uint32_t address = ParseHexField(line.From(5), static_cast<int>(2 * width));
  files.ChipAddress = address;
  sum += AddressByteSum(address);
  const uint32_t dataCount = count - width - 1;
  RaiseHighestAddress(files, address, dataCount);
  sum += TakeDataBytes(files, line.From(5 + 2 * width), dataCount);

  if (ChecksumFails(session, ParseHexByte(line.From(3 + 2 * count)), MotorolaChecksum(sum))) return kFileError;
  return kOk;
}

}  // namespace zevode
