#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "session/DeviceRecord.h"

namespace zevode {

// Where the chip differs from the file after a comparison to the end, and
// the likely cause where the pattern of the differences shows one.

struct AddressRange {
  uint32_t First = 0;
  uint32_t Last = 0;  // inclusive
  bool operator==(const AddressRange&) const = default;
};

enum class DifferenceCause {
  kEmptyChip,           // the whole chip reads 0xFF: empty, or no chip in the socket
  kPagesNotTaken,       // whole pages read 0xFF: the chip did not take them
  kNotErased,           // only file-1/chip-0 bits, on a chip that only its erase sets to 1
  kBitsCannotBeSet,     // only file-1/chip-0 bits, on a chip that writes any byte
  kBitsNotProgrammed,   // only file-0/chip-1 bits, on a chip programmed at high voltage
  kBitsCannotBeCleared, // only file-0/chip-1 bits, on a chip that writes any byte
  kDataLine,            // the same single bit wrong at many addresses
  kAddressLine,         // each differing cell holds the file's byte one address line away
  kMirroredHalves,      // the chip's second half repeats its first
};

struct DiagnosedCause {
  DifferenceCause Cause = DifferenceCause::kEmptyChip;
  uint32_t Line = 0;   // kDataLine: the data bit; kAddressLine, kMirroredHalves: the address line
  uint32_t Count = 0;  // kPagesNotTaken: the pages; kDataLine: the addresses
  bool operator==(const DiagnosedCause&) const = default;
};

// The ranges that a report lists; the rest are counted.
inline constexpr size_t kListedRanges = 20;
// Fewer differing cells than this show no pattern of a line.
inline constexpr uint32_t kManyAddresses = 4;

struct VerifyReport {
  uint32_t ComparedBytes = 0;
  uint32_t DifferingBytes = 0;
  std::vector<AddressRange> Ranges;  // merged, ascending, the first kListedRanges
  uint32_t FurtherRanges = 0;        // the ranges after those
  std::vector<DiagnosedCause> Causes;
};

// Compares chip with file at every cell that covered marks (non-zero); the
// three spans are as long as the chip. The page size and the method of the
// chip in device decide what the patterns mean.
VerifyReport DiagnoseDifferences(std::span<const uint8_t> chip, std::span<const uint8_t> file,
                                 std::span<const uint8_t> covered, const DeviceRecord& device);

// The report's lines, each ending in a line end; empty when nothing differs.
std::string VerifyReportText(const VerifyReport& report, const DeviceRecord& device);

// The sentence for one cause.
std::string CauseText(const DiagnosedCause& cause, const DeviceRecord& device);

}  // namespace zevode
