#pragma once

namespace zevode {

struct Session;

inline constexpr const char* kTooMuchDataMessage = "Zuviele Daten für diesen Baustein !";
inline constexpr const char* kEmptyFileMessage = "Dateilänge ist NULL !\n\nDie Datei enthält keine Daten !";

// A binary source: opens LastFilePath, sets ByteCount to its length and
// HighestAddress to length - 1, and checks it against MemorySize: 0, or 3
// after the notice (file error, empty file, too much data). A file of
// exactly MemorySize bytes is accepted.
int MeasureBinaryFile(Session& session);

// A HEX source as counted by DetectFormat: 0, or 3 after "Zuviele Daten für
// diesen Baustein !" when a record reaches MemorySize or the records hold
// more than MemorySize bytes (overlapping records count twice).
int CheckHexSize(Session& session);

}  // namespace zevode
