#pragma once

#include "base/StatusCode.h"

namespace zevode {

struct Session;

inline constexpr const char* kTooMuchDataMessage = "Zuviele Daten für diesen Baustein !";
inline constexpr const char* kEmptyFileMessage = "Dateilänge ist NULL !\n\nDie Datei enthält keine Daten !";

// A binary source: opens LastFilePath, sets ByteCount to its length and
// HighestAddress to length - 1, and checks it against MemorySize: kOk, or
// kFileError after the notice (file error, empty file, too much data). A file of
// exactly MemorySize bytes is accepted.
StatusCode MeasureBinaryFile(Session& session);

// A HEX source as counted by DetectFormat: kOk, or kFileError after
// "Zuviele Daten für diesen Baustein !" when a record reaches MemorySize or the records hold
// more than MemorySize bytes (overlapping records count twice).
StatusCode CheckHexSize(Session& session);

}  // namespace zevode
