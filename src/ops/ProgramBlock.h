#pragma once

#include <cstdint>

#include "base/StatusCode.h"

namespace zevode {

struct Session;

inline constexpr const char* kProgrammingCancelled = "Programmierung abgebrochen !";
// The time-limit question; its number is the start address of the page.
inline constexpr const char* kProgramTimeLimitFormat =
    "Maximale Programmierzeit überschritten \nan Adresse 0x%06lX\n\nEventuell PAGEWRITE und SCHREIBSCHUTZ\n"
    "deaktivieren und noch einmal versuchen !!";

// Attempts of one page before the user is asked whether to go on trying.
inline constexpr int kPageAttempts = 3;

// Writes the BlockFill bytes of BlockBuffer into the powered chip from
// ChipAddress on, page by page (pageSize bytes, at least 1), and waits for each page to be taken
// before the next. ChipAddress is left after the last byte written, so
// that the next block continues there. ProgressStep once per page.
//
// A page is written whole; where it runs past BlockFill the rest is written
// as 0xFF, the erased value, and it is cut short at the end of the block
// buffer and at the end of the chip, so that it never reads past the buffer
// nor wraps onto the chip's first cells, and the next block starts exactly
// where its data belongs.
//
// kOk; kCancelled after "Programmierung abgebrochen !" (Cancel in the
// time-limit question, or "Abbrechen"); kTimeOut when the link failed: the
// run stops at once (answers are stale), without a further notice.
// Chip enable is inactive and the supply still on when it returns.
StatusCode ProgramBlock(Session& session, uint32_t pageSize);

// The three commands that make the next page write a protected one:
// 0xAA at A, 0x55 at B, 0xA0 at A, with the chip's own unlock addresses.
// ChipAddress is kept.
void ProtectionEnablePrefix(Session& session);

}  // namespace zevode
