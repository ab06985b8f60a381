#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/HexFormat.h"

namespace zevode {

// The format of a file that read or convert writes. --format decides; without
// it the name's extension (without regard to case):
//   .bin .rom .img .raw   binary
//   .hex .ihx .ihex       Intel: intel8 up to 64 KB, intel32 above
//   .s19 .s28 .s37        Motorola S1, S2, S3
//   .srec .mot            Motorola: s1 up to 64 KB, s2 up to 16 MB, s3 above
//   .mos                  MOS Technology
//   .tek                  Tektronix
// For .hex and .srec the stored DataFormat wins when it is of that family
// and holds the size. A name that says nothing ("-" too) takes DataFormat.
HexFormat WrittenFormat(std::optional<HexFormat> given, const std::string& path, HexFormat stored, uint32_t size);

// The warning for a --format that the name's extension contradicts (Intel HEX
// into "rom.bin"); empty when they agree or the name says nothing.
std::string FormatContradiction(std::optional<HexFormat> given, const std::string& path);

}  // namespace zevode
