#include "ops/CommandSequence.h"

#include "link/Timing.h"

namespace zevode {

void SendUnlockCommands(Session& session, const UnlockPair& pair, std::span<const UnlockCommand> commands,
                        uint32_t settleMilliseconds) {
  SendWhole(
      session,
      [&] {
        for (const UnlockCommand& command : commands)
          CommandWrite(session, command.AtA ? pair.A : pair.B, command.Byte);
      },
      [&] { WaitMilliseconds(session, settleMilliseconds); });
}

}  // namespace zevode
