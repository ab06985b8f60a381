#include "app/HexView.h"

#include <algorithm>
#include <span>

#include "base/Checksum.h"
#include "base/Format.h"
#include "ops/Checksums.h"
#include "ops/HexDump.h"

namespace zevode {

namespace {

constexpr int kAddressColumns = 8;  // "001230  "
constexpr const char* kBesideGap = "   ";

// The length of a whole line of HexDumpLine.
int DumpLineLength() {
  static_assert(kDumpLineBytes == HexView::kLineBytes);
  return kAddressColumns + static_cast<int>(kDumpLineBytes) * 3 + 1 + 1 + static_cast<int>(kDumpLineBytes) + 2;
}

}  // namespace

HexView::HexView(std::vector<uint8_t> chip, std::optional<FileImage> file)
    : chip_(std::move(chip)), file_(std::move(file)) {
  if (file_ && (file_->Bytes.size() != chip_.size() || file_->Covered.size() != chip_.size())) file_.reset();
  if (!file_) return;
  for (uint32_t address = 0; address < chip_.size(); ++address) differences_ += Differs(address) ? 1 : 0;
}

bool HexView::Differs(uint32_t address) const {
  return file_ && file_->Covered[address] != 0 && file_->Bytes[address] != chip_[address];
}

uint32_t HexView::LineCount() const { return (Size() + kDumpLineBytes - 1) / kDumpLineBytes; }

std::string HexView::Line(uint32_t line) const {
  const uint32_t address = line * kDumpLineBytes;
  if (address >= Size()) return {};
  const uint32_t count = std::min(kDumpLineBytes, Size() - address);
  std::string text = HexDumpLine(address, std::span<const uint8_t>(chip_).subspan(address, count));
  if (file_) {
    text.resize(static_cast<size_t>(DumpLineLength()), ' ');
    text += kBesideGap;
    text += HexDumpLine(address, std::span<const uint8_t>(file_->Bytes).subspan(address, count)).substr(kAddressColumns);
  }
  return text;
}

uint16_t HexView::DifferingBytes(uint32_t line) const {
  uint16_t mask = 0;
  const uint32_t address = line * kDumpLineBytes;
  for (uint32_t i = 0; i < kDumpLineBytes && address + i < Size(); ++i) {
    if (Differs(address + i)) mask = static_cast<uint16_t>(mask | (1u << i));
  }
  return mask;
}

int HexView::ChipColumn(int byte) { return kAddressColumns + byte * 3 + (byte >= 8 ? 1 : 0); }

int HexView::FileColumn(int byte) { return DumpLineLength() + 3 + ChipColumn(byte) - kAddressColumns; }

std::string HexView::Heading() const {
  std::string text = "Baustein: " + ChecksumText(ChecksumOf(chip_));
  if (file_) {
    text += "   Datei: " + ChecksumText(ChecksumOf(file_->Bytes)) +
            Formatted("   Unterschiede: %lu", static_cast<unsigned long>(differences_));
  }
  return text;
}

std::optional<uint32_t> HexView::NextDifference(uint32_t after) const {
  if (differences_ == 0) return std::nullopt;
  for (uint32_t address = after + 1; address < Size(); ++address) {
    if (Differs(address)) return address;
  }
  return std::nullopt;
}

std::optional<uint32_t> HexView::PreviousDifference(uint32_t before) const {
  if (differences_ == 0) return std::nullopt;
  for (uint32_t address = std::min(before, Size()); address > 0; --address) {
    if (Differs(address - 1)) return address - 1;
  }
  return std::nullopt;
}

std::optional<uint32_t> HexView::Find(const std::string& typed, uint32_t start) const {
  const std::optional<std::vector<uint8_t>> pattern = ParseSearchBytes(typed);
  if (!pattern) return std::nullopt;
  return FindBytes(chip_, *pattern, start);
}

bool HexView::IsSearchText(const std::string& typed) { return ParseSearchBytes(typed).has_value(); }

std::optional<uint32_t> HexView::TypedAddress(const std::string& typed) { return ParseViewAddress(typed); }

}  // namespace zevode
