#pragma once

// The four family readers and what they share; used by ReadHexRecord only.

#include <cstdint>

#include "files/HexText.h"

namespace zevode {

struct Session;
struct FileState;

StatusCode ReadIntelRecord(Session& session);
StatusCode ReadMotorolaRecord(Session& session);
StatusCode ReadMosRecord(Session& session);
StatusCode ReadTektronixRecord(Session& session);

// Reads the next line into the line buffer and counts it in LineNumber.
// False, without counting, when no line could be read. The first line of a
// pass (LineNumber 0) starts after a UTF-8 byte-order mark.
bool ReadRecordLine(FileState& files, HexLine& line);
// Cuts the line at its first CR, LF or space.
void TrimRecordLine(HexLine& line);

// The readers' notices; each returns kFileError for the reader to pass on.
StatusCode ReportStartMissing(Session& session);
StatusCode ReportLength(Session& session, uint32_t found, uint32_t expected);
StatusCode ReportCountTooSmall(Session& session, uint32_t found, uint32_t least);
// With TestChecksum on and the two values different: the checksum notice
// and true.
bool ChecksumFails(Session& session, uint32_t inFile, uint32_t computed);

// Stores the count bytes written at text into BlockBuffer, counts them in
// BlockFill and ByteCount and returns their sum.
uint32_t TakeDataBytes(FileState& files, const char* text, uint32_t count);
// The sum of the count bytes written at text, without storing them.
uint32_t SumDataBytes(const char* text, uint32_t count);
// HighestAddress takes in the last address of count bytes from first. The
// sum is taken in 64 bits and held at 0xFFFFFFFF, so that a record near the
// top of the address space cannot wrap round to a small address and slip
// past the size checks. No bytes, no address.
void RaiseHighestAddress(FileState& files, uint32_t first, uint32_t count);

}  // namespace zevode
