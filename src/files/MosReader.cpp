// The MOS Technology record family: ";LLAAAA" + data + CCCC.

#include "session/Session.h"
#include "base/StatusCode.h"
#include "files/HexChecksum.h"
#include "files/HexRecordReaders.h"

namespace zevode {

StatusCode ReadMosRecord(Session& session) {
  FileState& files = session.files;
  files.BlockFill = 0;
  HexLine line;
  if (!ReadRecordLine(files, line)) return kFileError;
  // Any line with the byte count 00 ends the data, whatever follows in it
  // (other tools put a record count there).
  if (line.At(2) == '0' && line.At(3) == '0') return kEndOfHexData;
  if (line.At(1) != ';') return ReportStartMissing(session);

  const uint32_t count = ParseHexByte(line.From(2));
  uint32_t sum = count;
  TrimRecordLine(line);
  if (line.Length != 2 * count + 11) return ReportLength(session, line.Length, 2 * count + 11);
  const uint32_t address = ParseHexField(line.From(4), 4);
  files.ChipAddress = address;
  RaiseHighestAddress(files, address, count);
  sum += AddressByteSum(address);
  sum += TakeDataBytes(files, line.From(8), count);

  if (ChecksumFails(session, ParseHexField(line.From(8 + 2 * count), 4), MosChecksum(sum))) return kFileError;
  return kOk;
}

}  // namespace zevode
