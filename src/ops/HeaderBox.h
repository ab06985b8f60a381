#pragma once

#include <cstdint>
#include <string>

#include "files/HexFormat.h"

namespace zevode {

// Where the user puts the chip; closes every header box.
inline constexpr const char* kSocketInstruction =
    "EEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";

// The header box that opens an operation:
// "*** <chip> ***\n\n*** <title> ***\n\n<details><socket instruction>".
std::string HeaderBoxText(const std::string& chipName, const std::string& title, const std::string& details = "");

// "Anzahl Bytes: N (0xN)\n\n" and "Höchste Adresse: N (0xN)\n\n".
std::string ByteCountLine(uint32_t count);
std::string HighestAddressLine(uint32_t address);

// How each operation's header box names a format (empty for none).
enum class HeaderOperation { kProgram, kVerify, kRead };
const char* FormatLabel(const HexFormatInfo* info, HeaderOperation operation);

}  // namespace zevode
