#include "ops/EraseAndProtection.h"

#include <array>
#include <cstdint>
#include <optional>

#include "link/ChipActions.h"
#include "link/Timing.h"
#include "ops/CommandSequence.h"
#include "ops/ProgramBlock.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

struct CommandByte {
  uint32_t Address;
  uint8_t Byte;
};

// The chip erase: always at the 32 KB-and-up pair, whatever ProtEn says.
constexpr std::array kChipEraseCommands = {
    CommandByte{0x5555, 0xAA}, CommandByte{0x2AAA, 0x55}, CommandByte{0x5555, 0x80},
    CommandByte{0x5555, 0xAA}, CommandByte{0x2AAA, 0x55}, CommandByte{0x5555, 0x10},
};

// The protection-off sequence.
constexpr std::array kProtectionDisableCommands = {
    UnlockCommand{true, 0xAA}, UnlockCommand{false, 0x55}, UnlockCommand{true, 0x80},
    UnlockCommand{true, 0xAA}, UnlockCommand{false, 0x55}, UnlockCommand{true, 0x20},
};
constexpr uint32_t kProtectionDisableMilliseconds = 100;

// The write-protection rule over a whole programming run; the first row that
// matches decides. An empty condition matches anything.
struct ProtectionRule {
  bool ChipHasProtection;              // ProtEn > 0
  std::optional<bool> ChipCanDisable;  // ProtDis > 0
  std::optional<bool> OptionOn;        // WriteProtection ("Schreibschutz")
  ProtectionPlan Plan;                 // afterwards: as it was / protected / protected / unprotected
};
constexpr std::array kProtectionRules = {
    ProtectionRule{false, std::nullopt, std::nullopt, {false, false}},
    ProtectionRule{true, false, std::nullopt, {false, true}},
    ProtectionRule{true, true, true, {false, true}},
    ProtectionRule{true, true, false, {true, false}},
};

bool Matches(const std::optional<bool>& condition, bool value) { return !condition || *condition == value; }

// Programming voltage on, write enable held active for the erase time,
// then the programming voltage off.
void HighVoltageErase(Session& session) {
  PowerUpWithVpp(session);
  HoldWriteEnable(session, session.device.EraseLoops);
  ProgrammingVoltageOff(session);
}

// Six writes in one load, then the erase time.
void CommandErase(Session& session) {
  PowerUp(session);
  SendWhole(
      session,
      [&session] {
        StartPageLoad(session);
        for (const CommandByte& command : kChipEraseCommands) LoadByteAt(session, command.Address, command.Byte);
      },
      [&session] {
        EndPageLoad(session);
        TimerPulses(session, session.device.EraseLoops);
      });
}

}  // namespace

StatusCode EraseChip(Session& session) {
  const DeviceRecord& device = session.device;
  if (device.EraseLoops == 0) return kOk;
  SetStatus(session, kEraseStatus);
  if (ErasesWithProgrammingVoltage(device.Method)) {
    HighVoltageErase(session);
  } else {
    CommandErase(session);
  }
  PowerDown(session);
  return session.link.LinkFailed ? kTimeOut : kOk;
}

void ProtectionDisable(Session& session) {
  const std::optional<UnlockPair> pair = UnlockAddresses(session.device.ProtEn);
  if (!pair) return;
  // An interrupted sequence may have been taken as writes, the chip still
  // protected: it is sent again.
  SendUnlockCommands(session, *pair, kProtectionDisableCommands, kProtectionDisableMilliseconds);
}

ProtectionPlan WriteProtectionPlan(const DeviceRecord& device, const Settings& settings) {
  for (const ProtectionRule& rule : kProtectionRules) {
    if (rule.ChipHasProtection == (device.ProtEn > 0) && Matches(rule.ChipCanDisable, device.ProtDis > 0) &&
        Matches(rule.OptionOn, settings.WriteProtection != 0)) {
      return rule.Plan;
    }
  }
  return {};
}

}  // namespace zevode
