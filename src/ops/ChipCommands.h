#pragma once

#include "base/StatusCode.h"

namespace zevode {

struct Session;

// The operations as the front-ends run them, composed once for both.

// "Brennen": programs the current data file; when that succeeded and
// "Baustein prüfen" is on, the chip is verified against the same file
// without a header box. The programming result, or the verify's when it ran.
StatusCode ProgramThenVerify(Session& session);

// The result line of a stand-alone erase that worked.
inline constexpr const char* kChipErasedNotice = "EEPROM gelöscht";

// The chip erase on its own: idle, the header box ("*** EEPROM löschen ***"),
// then the erase. kOk also for Cancel in the header box (nothing done);
// kTimeOut when the link failed.
StatusCode EraseAfterHeader(Session& session);

}  // namespace zevode
