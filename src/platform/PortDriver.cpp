#include "platform/PortDriver.h"

#include "platform/OsDetection.h"

namespace zevode {

namespace {

// The first OsKind that starts the driver with the system (XP).
constexpr int kFirstSystemStartKind = 7;

void InstallAndStart(WindowsServices& services, int debugNt, SystemDetection& detection) {
  const uint32_t installed =
      services.InstallDriver(DriverFilePath(services.StartDirectory()), DriverStartType(detection.OsKind));
  if (debugNt == 1 && installed == 0) detection.Notices.emplace_back(kDriverInstalledNotice);
  if (debugNt == 1 && installed == kServiceNotActive) detection.Notices.emplace_back(kInstalledNotStartedNotice);
  const uint32_t started = services.StartDriver();
  if (debugNt == 1 && started == kServiceAlreadyRunning) detection.Notices.emplace_back(kDriverAlreadyStartedNotice);
  if (debugNt == 1 && started == kServiceNotActive) detection.Notices.emplace_back(kDriverNotStartedNotice);
  if (debugNt == 1 && started == 0) detection.Notices.emplace_back(kDriverStartedNotice);
}

}  // namespace

uint32_t DriverStartType(int osKind) {
  return osKind >= kFirstSystemStartKind ? kServiceSystemStart : kServiceAutoStart;
}

std::string DriverFilePath(const std::string& startDirectory) {
  return startDirectory + "\\" + kDriverFileName;
}

SystemDetection DetectSystemAndPortDriver(WindowsServices& services, int debugNt, bool portNeeded) {
  SystemDetection detection;
  const std::optional<WindowsVersion> version = services.QueryVersion();
  if (!version) return detection;
  const OsIdentity identity =
      IdentifyWindows(version->PlatformId, version->Major, version->Minor, version->ServicePack);
  detection.OsKind = identity.OsKind;
  detection.NameText = identity.NameText;
  detection.ShowNameText = true;
  if (!identity.Recognised) detection.Notices.emplace_back(kOsNotRecognisedNotice);
  if (!identity.NtFamily || !portNeeded || services.OpenDriverDevice()) return detection;
  if (!services.ConnectServiceManager()) {
    detection.Notices.emplace_back(kNoServiceManagerNotice);
    detection.DemoMode = true;
    detection.ShowNameText = false;
    return detection;
  }
  InstallAndStart(services, debugNt, detection);
  if (!services.OpenDriverDevice()) {
    detection.Notices.emplace_back(kDriverNotLoadedNotice);
    detection.DemoMode = true;
  }
  return detection;
}

}  // namespace zevode
