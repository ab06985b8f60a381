// MOS Technology records: ";" LL AAAA data CCCC.

#include "files/HexChecksum.h"
#include "files/HexRecordWriters.h"
#include "files/HexText.h"
#include "files/HexWriter.h"

namespace zevode {

namespace {

char* BuildMosRecord(char* out, const uint8_t* data, uint32_t address, uint32_t count) {
  address &= 0xFFFF;
  uint32_t sum = count + AddressByteSum(address);
  *out++ = ';';
  out = PutHex(out, count, 2);
  out = PutHex(out, address, 4);
  out = PutDataBytes(out, data, count, sum);
  return PutHex(out, MosChecksum(sum), 4);
}

uint32_t MosCapacity(uint32_t) { return 255; }

}  // namespace

bool FormatMosLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address, uint32_t count) {
  return WriteRecordLines(session, sink, data, address & 0xFFFF, count, {BuildMosRecord, MosCapacity});
}

}  // namespace zevode
