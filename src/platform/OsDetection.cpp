#include "platform/OsDetection.h"

#include <array>

namespace zevode {

namespace {

struct WindowsVersion {
  int PlatformId;
  uint32_t Major;
  uint32_t Minor;
  const char* Name;
  int OsKind;
  const char* ServicePackAsIs;  // this exact service-pack text is replaced ...
  const char* ServicePackShown; // ... by this one
};

constexpr std::array kWindowsVersions = {
    WindowsVersion{kWindows95Family, 4, 0, "Microsoft® Windows 95(TM) ", 1, " C ", "OSR2"},
    WindowsVersion{kWindows95Family, 4, 10, "Microsoft® Windows 98(TM) ", 2, " A ", "Second Edition"},
    WindowsVersion{kWindows95Family, 4, 90, "Microsoft® Windows ME(TM) ", 3, nullptr, nullptr},
    WindowsVersion{kWindowsNtFamily, 3, 51, "Microsoft® Windows NT3.51(TM) ", 4, nullptr, nullptr},
    WindowsVersion{kWindowsNtFamily, 4, 0, "Microsoft® Windows NT4.00(TM) ", 5, nullptr, nullptr},
    WindowsVersion{kWindowsNtFamily, 5, 0, "Microsoft® Windows 2000(TM) ", 6, nullptr, nullptr},
    WindowsVersion{kWindowsNtFamily, 5, 1, "Microsoft® Windows XP(TM) ", 7, nullptr, nullptr},
    WindowsVersion{kWindowsNtFamily, 5, 2, "Microsoft® Windows Server 2003(TM) ", 8, nullptr, nullptr},
};

}  // namespace

OsIdentity IdentifyWindows(int platformId, uint32_t major, uint32_t minor, const std::string& servicePack) {
  OsIdentity identity;
  if (platformId != kWindows95Family && platformId != kWindowsNtFamily) {
    identity.Recognised = false;
    return identity;
  }
  identity.NtFamily = platformId == kWindowsNtFamily;
  for (const WindowsVersion& version : kWindowsVersions) {
    if (version.PlatformId != platformId || version.Major != major || version.Minor != minor) continue;
    const bool replaced = version.ServicePackAsIs != nullptr && servicePack == version.ServicePackAsIs;
    identity.NameText = std::string(version.Name) + (replaced ? version.ServicePackShown : servicePack);
    identity.OsKind = version.OsKind;
  }
  return identity;
}

}  // namespace zevode
