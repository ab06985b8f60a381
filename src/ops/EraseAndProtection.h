#pragma once

#include "base/StatusCode.h"

namespace zevode {

struct DeviceRecord;
struct Session;
struct Settings;

inline constexpr const char* kEraseStatus = "Lösche Baustein";

// Erases the chip when it has an erase time (EraseLoops > 0), from the idle
// programmer to PowerDown: with the programming voltage and a write-enable
// pulse held for the erase time when the chip has a VppCode, else with the
// six-command chip erase at 0x5555/0x2AAA, whatever its protection codes.
// Nothing at all (no status text, no power) when EraseLoops is 0.
// The chip's state is not checked afterwards. kOk, or kTimeOut when the link
// failed on the way (the power-down is still attempted).
StatusCode EraseChip(Session& session);

// Switches the powered chip's software data protection off with its own
// unlock addresses (0xAA, 0x55, 0x80, 0xAA, 0x55, 0x20, each a write cycle
// of its own) and waits 100 ms. ChipAddress is left at the first command
// address. Nothing for a chip without protection codes.
void ProtectionDisable(Session& session);

// What a programming run does about write protection, from the chip's
// protection codes and the "Schreibschutz" option.
struct ProtectionPlan {
  bool DisableBeforeFirstBlock = false;  // ProtectionDisable once, after PowerUp
  bool PrefixBeforeEachPage = false;     // ProtectionEnablePrefix before every page
  friend bool operator==(const ProtectionPlan&, const ProtectionPlan&) = default;
};
ProtectionPlan WriteProtectionPlan(const DeviceRecord& device, const Settings& settings);

}  // namespace zevode
