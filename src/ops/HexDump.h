#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevode {

// The lines of a view of chip contents, 16 bytes a line:
// "001230  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  |ABCDEFGHIJKLMNOP|"
// with '.' for a byte that is not printable ASCII. Both front-ends show them.
inline constexpr uint32_t kDumpLineBytes = 16;

// The line of the bytes at address (at most kDumpLineBytes; a shorter last
// line keeps its columns).
std::string HexDumpLine(uint32_t address, std::span<const uint8_t> bytes);

// The lines of contents[from, from + length), from `from` on in steps of
// kDumpLineBytes; length is cut at the end of contents.
std::string HexDumpText(std::span<const uint8_t> contents, uint32_t from, uint32_t length);

// Bytes to find, typed as hexadecimal pairs ("DE AD be ef", "deadbeef") or,
// in double quotes, as ASCII text ("\"ZEV\""). Nothing for anything else.
std::optional<std::vector<uint8_t>> ParseSearchBytes(const std::string& text);

// The first address at or after start (wrapping round to 0) where pattern
// begins in contents; nothing when it occurs nowhere.
std::optional<uint32_t> FindBytes(std::span<const uint8_t> contents, std::span<const uint8_t> pattern,
                                  uint32_t start);

// An address typed by a user: hexadecimal, with or without 0x.
std::optional<uint32_t> ParseViewAddress(const std::string& text);

}  // namespace zevode
