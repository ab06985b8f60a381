#pragma once

namespace zevode {

struct Session;

// Shown by the passes that use the records (fill, verify) when a pass ends
// with a failure; the counting pass of DetectFormat does not show it.
inline constexpr const char* kHexReadFailedMessage = "Fehler beim Lesen der Hex-Datei !";

// Decides from the first lines of LastFilePath whether it is binary or which
// HEX dialect it is written in, and stores the answer in DataFormat. For a
// HEX dialect it then counts the file: ByteCount, HighestAddress and
// LineNumber as read by the records' own reader. Returns the HexFormat value
// 1..9, or 0 (after the file-error notice) when the file cannot be opened.
// InputFile is closed when it returns.
int DetectFormat(Session& session);

// Reads exactly one line of InputFile with the reader of the format's family
// and returns 0 (a data record in BlockBuffer/BlockFill at ChipAddress),
// 3 (error: the line's notice is shown where there is one), 11 (end of data)
// or 12 (a record without data, passed over). A format without a HEX reader
// gives 11. A pass starts with StartHexPass and the file at its start.
int ReadHexRecord(Session& session, int format);

// Resets what a pass counts: LineNumber, BaseOffset, ByteCount, HighestAddress.
void StartHexPass(Session& session);

}  // namespace zevode
