#pragma once

#include <cstdint>
#include <span>

namespace zevode {

// The two checksums that chip programmers and their users compare: the
// CRC-32 of zip and Ethernet (reflected, polynomial 0xEDB88320, start and
// final xor 0xFFFFFFFF) and the 16-bit sum of all bytes. Fed in pieces, so
// a chip read block by block gives the same figures as a whole image.
class Checksum {
 public:
  void Add(std::span<const std::uint8_t> bytes);

  std::uint32_t Crc32() const { return ~crcRegister_; }
  std::uint16_t ByteSum() const { return byteSum_; }

 private:
  std::uint32_t crcRegister_ = 0xFFFFFFFFu;
  std::uint16_t byteSum_ = 0;
};

Checksum ChecksumOf(std::span<const std::uint8_t> bytes);

}  // namespace zevode
