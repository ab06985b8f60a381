#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/ExitStatus.h"
#include "files/HexFormat.h"

namespace zevode {

struct Session;

// "convert", with no programmer: reads the file in (binary or any HEX
// dialect, found from its content as programming finds it, with the same
// size checks and notices) into a chip image of size bytes that holds 0xFF
// where the file has no data, and writes that image to the file out in
// the format that formatFor gives for the image's size, as "Auslesen"
// writes a chip: FFSave decides whether blank cells are saved (the trailing
// ones of a binary file, whole blank lines of a HEX file), HexLineLen the
// bytes per record. Without a size the image ends with the file's data. The
// settings come from the session.
using FormatForSize = std::function<HexFormat(uint32_t size)>;
ExitStatus ConvertFile(Session& session, const std::string& in, const std::string& out, const FormatForSize& formatFor,
                       std::optional<uint32_t> size);

}  // namespace zevode
