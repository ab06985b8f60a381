#pragma once

#include <string>

namespace zevode {

struct Session;

// The ChipBuffer: a binary image of the whole chip (MemorySize bytes, 0xFF
// where no record writes) through which a HEX source is programmed. It
// lives in the settings directory, beside KORVEX.INI.

inline constexpr const char* kChipBufferName = "eepromtemp.tmp";
inline constexpr const char* kChipBufferWriteMessage = "Pufferdatei konnte nicht geschrieben werden !";

// The directory of IniPath (the start-up directory when IniPath is not set
// yet) and the ChipBuffer's name.
std::string ComposeChipBufferPath(const Session& session);

// Creates or truncates the ChipBuffer, fills it with 0xFF and leaves it open
// as OutputFile at offset 0. 0, or 4 after the notices; the file is then
// closed and left on disk.
int CreateChipBuffer(Session& session);

// Copies every data record of the HEX file open as InputFile (at its start)
// into the open ChipBuffer; later records win where two cover one address.
// Uses ByteCount of the counting pass for the progress range and counts
// anew. 0; 3 after "Zuviele Daten für diesen Baustein !" or after the
// reader's notice and "Fehler beim Lesen der Hex-Datei !"; 19 when the
// ChipBuffer could not be written (it is then closed).
int FillChipBuffer(Session& session, int format);

// Writes the BlockFill bytes of BlockBuffer at offset ChipAddress of the
// ChipBuffer and moves the progress bar. 0, or 4 after the notices, with
// the ChipBuffer closed.
int WriteChipBufferRecord(Session& session);

// Removes the ChipBuffer file: 0, or 20 after the file-error notice.
int DeleteChipBuffer(Session& session);

// The HEX side of programming before the chip is touched: opens the data
// file again, creates and fills the ChipBuffer, closes both and opens the
// ChipBuffer for reading as InputFile. 0; 3 when the data file cannot be
// opened, the fill fails on the data or the image cannot be opened again;
// 19 when the ChipBuffer cannot be created or written. On failure no file
// is left open and the ChipBuffer stays on disk.
int PrepareChipBuffer(Session& session, int format);

// After programming from the ChipBuffer, whatever its result: closes
// InputFile and, when DeleteTemp is set, deletes the ChipBuffer. Returns
// result, or 20 when the deletion failed.
int ReleaseChipBuffer(Session& session, int result);

}  // namespace zevode
