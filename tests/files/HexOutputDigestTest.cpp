// The formatters' output over every dialect, every line length and both
// FFSave settings, reduced to one digest per dialect. The digests were taken
// from the formatters before they were made faster: any change of a single
// byte, a line count or a left-out blank record shows here.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/HexFormat.h"
#include "files/HexWriter.h"
#include "files/LineSink.h"

namespace zevode {

namespace {

// FNV-1a, 64 bits.
class Digest {
 public:
  void Add(const std::string& text) {
    for (const char c : text) Add(static_cast<uint8_t>(c));
  }
  void Add(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) Add(static_cast<uint8_t>(value >> shift));
  }
  void Add(uint8_t byte) {
    value_ ^= byte;
    value_ *= 0x100000001B3ull;
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xCBF29CE484222325ull;
};

// Pseudo-random bytes with runs of erased cells of many lengths, so that
// some full records are blank and some runs stop one byte short.
std::vector<uint8_t> Image(size_t size) {
  std::vector<uint8_t> image(size);
  uint32_t state = 0x2468ACE1;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245 + 12345;
    image[i] = static_cast<uint8_t>(state >> 16);
  }
  size_t at = 100;
  for (size_t run = 1; at + run < size; run = run * 3 / 2 + 1) {
    for (size_t i = 0; i < run; ++i) image[at + i] = 0xFF;
    at += run + 37;
  }
  return image;
}

// Blocks where the Motorola record type changes, where 16-bit addresses
// wrap, and at the top of the address space.
struct Block {
  uint32_t Address;
  uint32_t Count;
};
constexpr Block kBlocks[] = {{0x0, 1500}, {0xFF00, 700}, {0x70000, 1024}, {0xFFFF00, 600}, {0xFFFFFC00, 1024}};

// The fixed records of the dialect, then its data records.
uint64_t DialectDigest(HexFormat format) {
  const HexFormatInfo& info = *FindHexFormat(format);
  Digest digest;
  for (const char* record : {info.HeaderRecord, info.IdentificationRecord, info.EndRecord}) {
    if (record != nullptr) digest.Add(std::string(record));
  }
  const std::vector<uint8_t> image = Image(1500);
  FilesFixture f;
  for (int lineLength = 1; lineLength <= 254; ++lineLength) {
    for (const int ffSave : {0, 1}) {
      f.session.settings.HexLineLen = lineLength;
      f.session.settings.FFSave = ffSave;
      f.session.files.LineNumber = 0;
      MemoryLineSink sink;
      for (const Block& block : kBlocks) {
        EXPECT_TRUE(FormatHexBlock(f.session, format, sink, image.data(), block.Address, block.Count));
      }
      digest.Add(sink.Text());
      digest.Add(f.session.files.LineNumber);
    }
  }
  return digest.Value();
}

TEST(HexOutputDigestTest, EveryDialectAndLineLengthWritesWhatItWroteBefore) {
  struct Case {
    HexFormat format;
    uint64_t digest;
  };
  const Case cases[] = {
      {HexFormat::Intel8, 0x956526653692B8DEull},
      {HexFormat::Intel32, 0x2B4DA2BC62DA87E5ull},
      {HexFormat::IntelMCS86, 0x5CE8DC341631C0A5ull},
      {HexFormat::MotorolaS1, 0xE07B7C82FF38B4F9ull},
      {HexFormat::MotorolaS2, 0x78FF023BA4DCA5F9ull},
      {HexFormat::MotorolaS3, 0x9B4EAA49D5C3D9F3ull},
      {HexFormat::MosTechnology, 0xF5AFD91135F5588Bull},
      {HexFormat::Tektronix, 0x645346544A17F6C3ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FindHexFormat(c.format)->Name);
    EXPECT_EQ(DialectDigest(c.format), c.digest);
  }
}

TEST(HexOutputDigestTest, AddressAndEndRecordsOfEveryValueAreWhatTheyWereBefore) {
  Digest segment;
  Digest linear;
  Digest mosEnd;
  for (uint32_t value = 0; value <= 0xFFFF; ++value) {
    segment.Add(ExtendedSegmentRecord(value << 4));
    linear.Add(ExtendedLinearRecord(value << 16));
    mosEnd.Add(EndRecordFor(HexFormat::MosTechnology, value));
  }
  // Bits that the records cannot carry are dropped.
  segment.Add(ExtendedSegmentRecord(0xFFFFFFFF));
  linear.Add(ExtendedLinearRecord(0xFFFFFFFF));
  mosEnd.Add(EndRecordFor(HexFormat::MosTechnology, 0x12345678));
  EXPECT_EQ(segment.Value(), 0xC671C11202ECEC24ull);
  EXPECT_EQ(linear.Value(), 0xD22FF563F71B9004ull);
  EXPECT_EQ(mosEnd.Value(), 0x4EF066DA227F48AAull);
}

}  // namespace

}  // namespace zevode
