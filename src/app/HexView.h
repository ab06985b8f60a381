#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ops/FileImage.h"

namespace zevode {

// What the window's hex view shows and how it is walked, without Qt: the
// chip's contents (read once), 16 bytes a line with ASCII, and beside each
// line the data file's bytes when a file is chosen, the differing bytes
// marked. The widget only draws lines and moves its cursor where this says.
class HexView {
 public:
  static constexpr uint32_t kLineBytes = 16;

  HexView(std::vector<uint8_t> chip, std::optional<FileImage> file);

  uint32_t Size() const { return static_cast<uint32_t>(chip_.size()); }
  uint32_t LineCount() const;
  bool HasFile() const { return file_.has_value(); }
  uint32_t DifferenceCount() const { return differences_; }

  // The chip's line at index, then (with a file) three blanks and the
  // file's line without its address.
  std::string Line(uint32_t line) const;
  // Bit i set: byte i of the line differs (only cells the file gives).
  uint16_t DifferingBytes(uint32_t line) const;
  // The character column of byte i of a line: on the chip's side, or the
  // file's.
  static int ChipColumn(int byte);
  static int FileColumn(int byte);

  // "Baustein: CRC-32 …, Summe …" and, with a file, its checksums and the
  // number of differing bytes.
  std::string Heading() const;

  // The first differing address after `after` (before `before`), none when
  // there is none.
  std::optional<uint32_t> NextDifference(uint32_t after) const;
  std::optional<uint32_t> PreviousDifference(uint32_t before) const;
  // Bytes typed as the search field takes them (hex pairs or "text"),
  // found in the chip from start on, round to the beginning.
  std::optional<uint32_t> Find(const std::string& typed, uint32_t start) const;
  // Whether typed is bytes as the search field takes them.
  static bool IsSearchText(const std::string& typed);
  // An address typed into the view: hexadecimal, with or without 0x.
  static std::optional<uint32_t> TypedAddress(const std::string& typed);

 private:
  bool Differs(uint32_t address) const;

  std::vector<uint8_t> chip_;
  std::optional<FileImage> file_;
  uint32_t differences_ = 0;
};

}  // namespace zevode
