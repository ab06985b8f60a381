#include "ops/ChipIdentityRead.h"

#include <array>

#include "link/ChipActions.h"
#include "ops/CommandSequence.h"

namespace zevode {

namespace {

constexpr std::array kThreeByteEntry = {UnlockCommand{true, 0xAA}, UnlockCommand{false, 0x55},
                                        UnlockCommand{true, 0x90}};
constexpr std::array kSixByteEntry = {UnlockCommand{true, 0xAA}, UnlockCommand{false, 0x55}, UnlockCommand{true, 0x80},
                                      UnlockCommand{true, 0xAA}, UnlockCommand{false, 0x55}, UnlockCommand{true, 0x60}};
constexpr std::array kExit = {UnlockCommand{true, 0xAA}, UnlockCommand{false, 0x55}, UnlockCommand{true, 0xF0}};

// The datasheets ask for 10 us after entry and exit (Winbond) or for the
// write cycle time (Atmel, 10 ms): the longer one serves both.
constexpr uint32_t kModeChangeMilliseconds = 10;
constexpr int kLargestUnlockPair = 3;

std::span<const UnlockCommand> EntryOf(IdEntry entry) {
  switch (entry) {
    case IdEntry::kNone:
      return {};
    case IdEntry::kThreeByte:
      return kThreeByteEntry;
    case IdEntry::kSixByte:
      return kSixByteEntry;
  }
  return {};
}

}  // namespace

std::optional<IdentityReading> ReadChipIdentity(Session& session, IdEntry entry) {
  const std::span<const UnlockCommand> entryCommands = EntryOf(entry);
  if (entryCommands.empty()) return std::nullopt;
  const UnlockPair pair = UnlockAddresses(session.device.ProtEn).value_or(*UnlockAddresses(kLargestUnlockPair));

  PowerUp(session);
  SendUnlockCommands(session, pair, entryCommands, kModeChangeMilliseconds);
  IdentityReading reading;
  ReleaseDataLines(session);
  StartReading(session);
  reading.Maker = ReadByteAt(session, 0);
  reading.Device = ReadByteAt(session, 1);
  EndReading(session);
  SendUnlockCommands(session, pair, kExit, kModeChangeMilliseconds);
  PowerDown(session);
  if (session.link.LinkFailed) return std::nullopt;
  return reading;
}

}  // namespace zevode
