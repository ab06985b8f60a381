// Tektronix records: "/" AAAA LL HH data CC; HH sums the address bytes and
// LL, CC runs on from there over HH and the data. Sums of byte values.

#include "files/HexChecksum.h"
#include "files/HexRecordWriters.h"
#include "files/HexText.h"
#include "files/HexWriter.h"

namespace zevode {

namespace {

char* BuildTektronixRecord(char* out, const uint8_t* data, uint32_t address, uint32_t count) {
  address &= 0xFFFF;
  uint32_t sum = AddressByteSum(address) + count;
  const uint8_t header = TektronixChecksum(sum);
  sum += header;
  *out++ = '/';
  out = PutHex(out, address, 4);
  out = PutHex(out, count, 2);
  out = PutHex(out, header, 2);
  out = PutDataBytes(out, data, count, sum);
  return PutHex(out, TektronixChecksum(sum), 2);
}

uint32_t TektronixCapacity(uint32_t) { return 255; }

}  // namespace

bool FormatTektronixLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address,
                          uint32_t count) {
  return WriteRecordLines(session, sink, data, address & 0xFFFF, count,
                          {BuildTektronixRecord, TektronixCapacity});
}

}  // namespace zevode
