#pragma once

#include <cstdint>
#include <string>

namespace zevode {

// Platform identifiers of the Windows version query.
inline constexpr int kWindows95Family = 1;
inline constexpr int kWindowsNtFamily = 2;
inline constexpr const char* kOsNotRecognisedNotice = "Operating System nicht erkannt !";

// What a Windows version query says about the system.
struct OsIdentity {
  int OsKind = 0;          // 1..3 the 95 family, 4..8 the NT family, 0 otherwise
  std::string NameText;    // empty for versions that the table does not name
  bool NtFamily = false;   // the port driver is needed, also for an unnamed NT version
  bool Recognised = true;  // false for a platform of neither family
};

// The Windows detection table.
OsIdentity IdentifyWindows(int platformId, uint32_t major, uint32_t minor, const std::string& servicePack);

}  // namespace zevode
