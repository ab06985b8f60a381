#pragma once

#include <cstdint>

#include "base/StatusCode.h"

namespace zevode {

struct Session;

inline constexpr const char* kProgrammingStatus = "Programmierung läuft";
// "PageWrite" is off for a chip that takes only whole sectors.
inline constexpr const char* kWholeSectorsFormat = "PAGEWRITE aus: %s nimmt nur ganze Sektoren, es wird seitenweise gebrannt.";

// The work behind "Brennen": writes the current data file (LastFilePath)
// into the chip in the socket. Runs inside the command frame, which has
// loaded the DeviceRecord.
//
// The format is found from the content and kept in DataFormat. A binary file
// is programmed straight from the file, a HEX file through the ChipBuffer
// (created, filled, programmed and, with DeleteTemp, deleted). The data
// moves in blocks of 65,536 bytes; neither the file nor the chip is held in
// memory as a whole. With PageWrite off the chip is written byte by byte.
// The programmer is powered down after every run, whatever its result.
//
// kOk when the whole span was programmed; kFileError when the file is not
// usable; kCancelled for Cancel in the header box, "Abbrechen" or a page
// that did not complete; kChipBufferWrite when the ChipBuffer could not be
// made; kChipBufferDelete when it could not be deleted afterwards;
// kTimeOut when the programmer stopped answering (its notice shown once).
StatusCode ProgramFromFile(Session& session);

// Programs InputFile, open for binary reading at its start, from chip
// address 0 up to HighestAddress (whole blocks of the source): idle,
// the header box, the erase when Erase is on, supply on, protection off
// when the rule says so, the blocks, power down. kTimeOut whenever the link
// failed on the way, so that nothing built on stale answers follows.
StatusCode ProgramImage(Session& session);

}  // namespace zevode
