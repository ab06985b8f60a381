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

// The Windows detection table, kept for a Windows build.
OsIdentity IdentifyWindows(int platformId, uint32_t major, uint32_t minor, const std::string& servicePack);

// The running kernel's name and release, e.g. "Linux 6.1.0-13-amd64".
std::string KernelNameText();

// On Linux: OsKind 0; the kernel's name text, returned for the diagnostic
// notice that start-up shows when DebugNT is 1.
std::string DetectOperatingSystem(int& osKind);

}  // namespace zevode
