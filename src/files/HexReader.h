#pragma once

#include "base/StatusCode.h"
#include "files/HexFormat.h"

namespace zevode {

struct Session;

// Shown by the passes that use the records (fill, verify) when a pass ends
// with a failure; the counting pass of DetectFormat does not show it.
inline constexpr const char* kHexReadFailedMessage = "Fehler beim Lesen der Hex-Datei !";

// Decides from the first lines of LastFilePath (after a UTF-8 byte-order
// mark) whether it is binary or which HEX dialect it is written in, and
// stores the answer in DataFormat. For a
// HEX dialect it then counts the file: ByteCount, HighestAddress and
// LineNumber as read by the records' own reader. Returns the format, or
// None (after the file-error notice) when the file cannot be opened.
// InputFile is closed when it returns.
HexFormat DetectFormat(Session& session);

// Reads exactly one line of InputFile with the reader of the format's family
// and returns kOk (a data record in BlockBuffer/BlockFill at ChipAddress),
// kFileError (the line's notice is shown where there is one), kEndOfHexData
// or kRecordWithoutData (passed over). A format without a HEX reader gives
// kEndOfHexData. A pass starts with StartHexPass and the file at its start.
StatusCode ReadHexRecord(Session& session, HexFormat format);

// Resets what a pass counts: LineNumber, BaseOffset, ByteCount, HighestAddress.
void StartHexPass(Session& session);

}  // namespace zevode
