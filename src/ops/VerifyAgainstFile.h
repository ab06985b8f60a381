#pragma once

#include <cstdint>

#include "base/StatusCode.h"
#include "ops/VerifyReport.h"

namespace zevode {

struct Session;

inline constexpr const char* kVerifyStatus = "Prüfe Bausteininhalt";
inline constexpr const char* kVerifyClean = "Keine Fehler beim Prüfen !";
inline constexpr const char* kVerifyCancelled = "Prüfen abgebrochen";

// Compares the chip in the socket with the current data file (LastFilePath)
// and shows every byte that differs. The format comes from the content: a
// binary file is compared from chip address 0, block by block; a HEX file
// record by record at each record's own address, straight from the file, so
// cells that no record covers are not compared. Runs inside the command
// frame, which has loaded the DeviceRecord.
//
// showHeader: true for "Prüfen", which asks first; false for the verify
// that follows a successful "Brennen".
//
// Where the feedback offers it, a difference box has "Alle" too: then the
// run goes on as VerifyToTheEnd (without its header) and shows the report
// in a box of its own.
//
// kOk when file and chip agree or the header box was cancelled; kFileError
// when the file is not usable; kVerifyDiffers when a byte differed or
// "Abbrechen" stopped the run; kTimeOut when the programmer stopped
// answering (then nothing built from its stale answers is shown, and never
// the success notice). The programmer is left powered down.
StatusCode VerifyAgainstFile(Session& session, bool showHeader);

// "Prüfen" to the end, without a box per difference: the whole chip is
// read once and compared with the data file's image (only the cells the file
// gives), and report says where and, where the pattern shows it, why the
// chip differs. The header box as VerifyAgainstFile shows it when
// showHeader; "Keine Fehler beim Prüfen !" when nothing differs. kOk (also
// after Cancel in the header box), kVerifyDiffers (differences, or
// "Prüfen abgebrochen"), kFileError or kTimeOut, as VerifyAgainstFile.
StatusCode VerifyToTheEnd(Session& session, bool showHeader, VerifyReport& report);

// Compares count chip bytes from chip address start with the first count
// bytes of BlockBuffer: each difference in a Retry/Cancel box (with "Alle"
// where the feedback offers it); Retry goes on with the next byte, Cancel
// stops at once, and so does "Alle", which sets toTheEnd. kOk, kVerifyDiffers (after a
// difference, or after "Prüfen abgebrochen") or kTimeOut. The socket must be
// powered.
StatusCode CompareBlock(Session& session, uint32_t start, uint32_t count, bool& toTheEnd);

}  // namespace zevode
