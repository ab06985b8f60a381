#include "base/Checksum.h"

#include <array>

namespace zevode {
namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> CrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t index = 0; index < table.size(); ++index) {
    std::uint32_t value = index;
    for (int bit = 0; bit < 8; ++bit) {
      value = (value & 1u) != 0 ? (value >> 1) ^ kCrcPolynomial : value >> 1;
    }
    table[index] = value;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = CrcTable();

}  // namespace

void Checksum::Add(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = crcRegister_;
  std::uint16_t sum = byteSum_;
  for (const std::uint8_t byte : bytes) {
    crc = kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    sum = static_cast<std::uint16_t>(sum + byte);
  }
  crcRegister_ = crc;
  byteSum_ = sum;
}

Checksum ChecksumOf(std::span<const std::uint8_t> bytes) {
  Checksum checksum;
  checksum.Add(bytes);
  return checksum;
}

}  // namespace zevode
