#include "base/Checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zevode {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// Reference figures: the CRC-32 check value of "123456789" and figures
// computed with zlib's crc32 (python3 -c 'import zlib; ...').
TEST(ChecksumTest, KnownFigures) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint32_t crc32;
    std::uint16_t byteSum;
  };
  const Case cases[] = {
      {{}, 0x00000000u, 0x0000},
      {BytesOf("123456789"), 0xCBF43926u, 0x01DD},
      {std::vector<std::uint8_t>(32768, 0xFF), 0x1B43EABDu, 0x8000},
      {std::vector<std::uint8_t>(257, 0x00), 0xB7BFA0CEu, 0x0000},
  };
  for (const Case& testCase : cases) {
    const Checksum checksum = ChecksumOf(testCase.bytes);
    EXPECT_EQ(checksum.Crc32(), testCase.crc32) << testCase.bytes.size();
    EXPECT_EQ(checksum.ByteSum(), testCase.byteSum) << testCase.bytes.size();
  }
}

TEST(ChecksumTest, PiecesGiveTheFiguresOfTheWhole) {
  std::vector<std::uint8_t> image(1000);
  for (std::size_t index = 0; index < image.size(); ++index) {
    image[index] = static_cast<std::uint8_t>(index * 7 + 3);
  }
  Checksum pieces;
  const std::span<const std::uint8_t> all(image);
  pieces.Add(all.first(1));
  pieces.Add(all.subspan(1, 511));
  pieces.Add(all.subspan(512));
  const Checksum whole = ChecksumOf(image);
  EXPECT_EQ(pieces.Crc32(), whole.Crc32());
  EXPECT_EQ(pieces.ByteSum(), whole.ByteSum());
}

}  // namespace
}  // namespace zevode
