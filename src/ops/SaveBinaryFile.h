#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/StatusCode.h"

namespace zevode {

struct Session;

inline constexpr const char* kSearchEndStatus = "Suche Ende des Datenbereiches";
inline constexpr const char* kOnlyBlankCellsNotice =
    "Der Baustein enthält nur Leerzellen !!\n\nSpeichervorgang abgebrochen.\n\nWenn eine Leerzellen-Datei "
    "geschrieben werden\nsoll, ** Leerzellen speichern ** aktivieren !";
inline constexpr const char* kBlockNotWrittenNotice = "Datenblock konnte nicht geschrieben werden !";

// Saves the chip as a raw image at path, once the header box was answered
// OK: the whole chip with FFSave on, otherwise up to its last byte that is
// not 0xFF. Blocks of 65536 bytes are read and written in turn. kOk when
// saved (the caller tells the user once the chip is off); kOnlyBlankCells
// when the chip holds only 0xFF and FFSave is off (nothing saved); kWriteFailed
// when the chip is blank (FFSave off), "Abbrechen" was clicked, a write
// failed or the link died. The file takes its name's place only when all of
// it reached the disk; after "Abbrechen" a file that did not exist before
// keeps the whole blocks read until then. Powers the chip down before it
// returns; the file is committed only when the link lived through that.
StatusCode SaveBinaryFile(Session& session, const std::string& path);

// Searches from the top address down for the last byte that is not 0xFF and
// returns the end of the data (that address + 1), with the progress bar
// running backwards. None when "Abbrechen" was clicked, the link died, or
// the chip holds only 0xFF (after its notice). Expects the chip powered with
// chip and output enable active.
std::optional<uint32_t> FindEndOfData(Session& session);

}  // namespace zevode
