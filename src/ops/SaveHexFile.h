#pragma once

#include <string>

#include "base/StatusCode.h"
#include "files/HexFormat.h"

namespace zevode {

struct Session;

inline constexpr const char* kHeaderRecordNotWritten = "Header-Record der HEX-Datei\nkonnte nicht geschrieben werden.";
inline constexpr const char* kIdentificationRecordNotWritten =
    "Identifikations-Record der HEX-Datei\nkonnte nicht geschrieben werden.";
inline constexpr const char* kEndRecordNotWritten = "Endemarkierung der HEX-Datei\nkonnte nicht geschrieben werden.";

// Saves the chip as a HEX file of format (Intel8 to Tektronix) at path,
// once the header box was answered OK: the dialect's header and identification records,
// the chip read in blocks of 65536 bytes, each passed to the formatter of
// its record family with the address records that the dialect puts before
// a block, and the end record. kOk when saved (the caller tells the
// user once the chip is off); kWriteFailed when a record could not be written or did
// not reach the disk, "Abbrechen" was clicked or the link died. The file
// takes its name's place only when all of it reached the disk; after
// "Abbrechen" a file that did not exist before keeps the records written
// until then, without an end record. Powers the chip down before it
// returns; the file is committed only when the link lived through that.
StatusCode SaveHexFile(Session& session, const std::string& path, HexFormat format);

}  // namespace zevode
