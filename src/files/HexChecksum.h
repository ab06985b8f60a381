#pragma once

#include <cstdint>

namespace zevode {

// The checksum rules of the four record families, kept in one place. Each
// takes the running sum of the record's byte values (never of hex digits).

// Intel: two's complement, so that all bytes with the checksum sum to 0.
constexpr uint8_t IntelChecksum(uint32_t sum) { return static_cast<uint8_t>(0x100 - (sum & 0xFF)); }
// Motorola: one's complement, so that the sum with the checksum is 0xFF.
constexpr uint8_t MotorolaChecksum(uint32_t sum) { return static_cast<uint8_t>(0xFF - (sum & 0xFF)); }
// MOS Technology: the plain 16-bit sum.
constexpr uint16_t MosChecksum(uint32_t sum) { return static_cast<uint16_t>(sum & 0xFFFF); }
// Tektronix: the plain 8-bit sum, for the header and the data checksum alike.
constexpr uint8_t TektronixChecksum(uint32_t sum) { return static_cast<uint8_t>(sum & 0xFF); }

// The two bytes of a 16-bit address, or all four of a 32-bit one.
constexpr uint32_t AddressByteSum(uint32_t address) {
  return (address & 0xFF) + ((address >> 8) & 0xFF) + ((address >> 16) & 0xFF) + (address >> 24);
}

}  // namespace zevode
