// Motorola data records: "S1"/"S2"/"S3" LL address data CC, the type
// following the record's address.

#include "files/HexChecksum.h"
#include "files/HexRecordWriters.h"
#include "files/HexText.h"
#include "files/HexWriter.h"

namespace zevode {

namespace {

uint32_t AddressWidth(uint32_t address) {
  if (address < 0x10000) return 2;
  if (address < 0x1000000) return 3;
  return 4;
}

char* BuildMotorolaRecord(char* out, const uint8_t* data, uint32_t address, uint32_t count) {
  const uint32_t width = AddressWidth(address);
  const uint32_t byteCount = count + width + 1;
  uint32_t sum = byteCount + AddressByteSum(address);
  *out++ = 'S';
  *out++ = static_cast<char>('0' + width - 1);
  out = PutHex(out, byteCount, 2);
  out = PutHex(out, address, static_cast<int>(2 * width));
  out = PutDataBytes(out, data, count, sum);
  return PutHex(out, MotorolaChecksum(sum), 2);
}

// The count byte carries the address bytes and the checksum as well.
uint32_t MotorolaCapacity(uint32_t address) { return 255 - AddressWidth(address) - 1; }

}  // namespace

bool FormatMotorolaLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address,
                         uint32_t count) {
  return WriteRecordLines(session, sink, data, address, count, {BuildMotorolaRecord, MotorolaCapacity});
}

}  // namespace zevode
