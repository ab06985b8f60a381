#pragma once

#include <string>

#include "base/StatusCode.h"
#include "files/HexFormat.h"

namespace zevode {

struct Session;

// The ChipBuffer: a binary image of the whole chip (MemorySize bytes, 0xFF
// where no record writes) through which a HEX source is programmed. It
// lives in the settings directory, beside KORVEX.INI.

inline constexpr const char* kChipBufferName = "eepromtemp.tmp";
inline constexpr const char* kChipBufferWriteMessage = "Pufferdatei konnte nicht geschrieben werden !";
// The data file is the ChipBuffer itself (by name or by link): creating the
// buffer would empty it before a byte was read.
inline constexpr const char* kDataFileIsChipBufferFormat =
    "Die Datendatei ist die Pufferdatei\n\n%s\n\nund würde beim Brennen überschrieben.\n"
    "Bitte die Datei umbenennen !";

// The directory of IniPath (the start-up directory when IniPath is not set
// yet) and the ChipBuffer's name.
std::string ComposeChipBufferPath(const Session& session);

// Creates the ChipBuffer as a new file (a regular file of this user's left by
// an earlier run is removed first; anything else of that name refuses it
// with the file-error notice), fills it with 0xFF and leaves it open as
// OutputFile at offset 0. kOk, or kWriteFailed after the notices; the file is then
// closed and left on disk.
StatusCode CreateChipBuffer(Session& session);

// Copies every data record of the HEX file open as InputFile (at its start)
// into the open ChipBuffer; later records win where two cover one address.
// Uses ByteCount of the counting pass for the progress range and counts
// anew. kOk; kFileError after "Zuviele Daten für diesen Baustein !" or after
// the reader's notice and "Fehler beim Lesen der Hex-Datei !"; kChipBufferWrite when the
// ChipBuffer could not be written (it is then closed).
StatusCode FillChipBuffer(Session& session, HexFormat format);

// Writes the BlockFill bytes of BlockBuffer at offset ChipAddress of the
// ChipBuffer and moves the progress bar. kOk, or kWriteFailed after the notices, with
// the ChipBuffer closed.
StatusCode WriteChipBufferRecord(Session& session);

// Removes the ChipBuffer file: kOk, or kChipBufferDelete after the file-error notice.
StatusCode DeleteChipBuffer(Session& session);

// The HEX side of programming before the chip is touched: opens the data
// file again, creates and fills the ChipBuffer, closes both and opens the
// ChipBuffer for reading as InputFile. kOk; kChipBufferWrite when the
// ChipBuffer cannot be created, or when the data file is the ChipBuffer
// (with its notice; the file stays untouched); kFileError when the data file cannot be
// opened, the fill fails (on the data, or in writing the ChipBuffer) or the
// image cannot be opened again. On failure no file is left open and the
// ChipBuffer stays on disk.
StatusCode PrepareChipBuffer(Session& session, HexFormat format);

// After programming from the ChipBuffer, whatever its result: closes
// InputFile and, when DeleteTemp is set, deletes the ChipBuffer. Returns
// result, or kChipBufferDelete when the deletion failed.
StatusCode ReleaseChipBuffer(Session& session, StatusCode result);

}  // namespace zevode
