#pragma once

namespace zevode {

struct Session;

inline constexpr const char* kIniFileName = "KORVEX.INI";
inline constexpr const char* kHardwareSection = "Hardware";
inline constexpr const char* kProgramSection = "ZEVode INI-Section";

// Fills the whole Settings record from KORVEX.INI in the start-up directory,
// replacing invalid values by their fallbacks; at most two messages.
void LoadSettings(Session& session);
// Writes every setting but DebugNT back; failures are ignored.
void SaveSettings(Session& session);

}  // namespace zevode
