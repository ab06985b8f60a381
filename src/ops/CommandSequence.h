#pragma once

#include <cstdint>
#include <span>

#include "link/ChipActions.h"
#include "ops/ProgramBlock.h"
#include "session/Session.h"

namespace zevode {

// A command sequence must reach the chip without a gap: one that was
// interrupted is sent again, up to the attempts of a page. settle runs
// after each sending (the chip's time for what it took of it).
template <class Send, class Settle>
void SendWhole(Session& session, const Send& send, const Settle& settle) {
  int attempts = 0;
  bool interrupted = false;
  do {
    BeginTimedSequence(session);
    send();
    interrupted = EndTimedSequence(session);
    settle();
  } while (interrupted && ++attempts < kPageAttempts && !session.link.LinkFailed);
}

// One byte of a sequence at the chip's unlock addresses; true: at A, false: at B.
struct UnlockCommand {
  bool AtA;
  uint8_t Byte;
};

// The commands, each a write cycle of its own at the pair's addresses, sent
// whole, then a wait of settleMilliseconds after each sending.
void SendUnlockCommands(Session& session, const UnlockPair& pair, std::span<const UnlockCommand> commands,
                        uint32_t settleMilliseconds);

}  // namespace zevode
