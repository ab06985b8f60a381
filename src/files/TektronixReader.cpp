// The Tektronix record family: "/AAAALLHH" + data + CC, both checksums
// sums of byte values.

#include <cstdio>

#include "session/Session.h"
#include "base/StatusCode.h"
#include "files/HexChecksum.h"
#include "files/HexRecordReaders.h"

namespace zevode {

namespace {
constexpr uint32_t kHeaderLength = 9;
}  // namespace

StatusCode ReadTektronixRecord(Session& session) {
  FileState& files = session.files;
  files.BlockFill = 0;
  HexLine line;
  // There is no end record: the end of the file ends the data.
  if (!ReadRecordLine(files, line)) return std::ferror(files.InputFile.get()) ? kFileError : kEndOfHexData;
  if (line.At(1) != '/') return ReportStartMissing(session);

  const uint32_t count = ParseHexByte(line.From(6));
  uint32_t sum = count;
  TrimRecordLine(line);
  // A record without data still has its header "/AAAALLHH"; a line cut
  // before its byte count is no such record.
  if (count == 0) {
    if (line.Length < kHeaderLength) return ReportLength(session, line.Length, kHeaderLength);
    return kRecordWithoutData;
  }
  if (line.Length != 2 * count + 11) return ReportLength(session, line.Length, 2 * count + 11);
  const uint32_t address = ParseHexField(line.From(2), 4);
  files.ChipAddress = address;
  RaiseHighestAddress(files, address, count);
  sum += AddressByteSum(address);

  const uint8_t header = TektronixChecksum(sum);
  if (ChecksumFails(session, ParseHexByte(line.From(8)), header)) return kFileError;
  // The data checksum runs on from the header sum and includes it.
  sum += header;
  sum += TakeDataBytes(files, line.From(10), count);
  if (ChecksumFails(session, ParseHexByte(line.From(10 + 2 * count)), TektronixChecksum(sum))) return kFileError;
  return kOk;
}

}  // namespace zevode
