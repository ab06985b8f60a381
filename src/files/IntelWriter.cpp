// Intel data records: ":" LL AAAA "00" data CC.

#include "files/HexChecksum.h"
#include "files/HexRecordWriters.h"
#include "files/HexText.h"
#include "files/HexWriter.h"

namespace zevode {

namespace {

char* BuildIntelRecord(char* out, const uint8_t* data, uint32_t address, uint32_t count) {
  address &= 0xFFFF;
  uint32_t sum = count + AddressByteSum(address);
  *out++ = ':';
  out = PutHex(out, count, 2);
  out = PutHex(out, address, 4);
  out = PutHex(out, 0x00, 2);
  out = PutDataBytes(out, data, count, sum);
  return PutHex(out, IntelChecksum(sum), 2);
}

uint32_t IntelCapacity(uint32_t) { return 255; }

}  // namespace

bool FormatIntelLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address, uint32_t count) {
  return WriteRecordLines(session, sink, data, address & 0xFFFF, count, {BuildIntelRecord, IntelCapacity});
}

}  // namespace zevode
