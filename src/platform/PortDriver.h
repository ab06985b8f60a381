#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevode {

// The NT family grants a process the parallel port's registers only through
// the kernel driver giveio.sys: opening its device gives the access, which
// lasts after the handle is closed. Start-up makes sure that the driver is
// installed as a service, started and openable.
inline constexpr const char* kDriverServiceName = "giveio";
inline constexpr const char* kDriverFileName = "giveio.sys";
inline constexpr const char* kDriverDevicePath = "\\\\.\\giveio";

// The service's start types (the service control manager's numbers): with the
// system on XP and Server 2003, automatically on the older NT versions.
inline constexpr uint32_t kServiceSystemStart = 1;
inline constexpr uint32_t kServiceAutoStart = 2;
// Results of the service calls that the messages tell apart.
inline constexpr uint32_t kServiceAlreadyRunning = 1056;
inline constexpr uint32_t kServiceNotActive = 1062;

inline constexpr const char* kNoServiceManagerNotice =
    "Keine Verbindung zum ServiceControlManager möglich.\n\n"
    "Der 'giveio.sys' Treiber kann nicht von Usern installiert werden.\n\n"
    "Das kann nur der Administrator !\n\n"
    "Dieses Programm bitte einmal als Administrator starten.\n"
    "Danach ist der Treiber installiert und das Programm\n"
    "kann auch von Usern benutzt werden.\n";
inline constexpr const char* kDriverNotLoadedNotice = "'giveio.sys' Devicetreiber konnte nicht geladen werden\n";
inline constexpr const char* kDriverInstalledNotice = "'giveio.sys' Driver installed !";
inline constexpr const char* kInstalledNotStartedNotice = "Driver installed but not started !\nWe will try to do this now.";
inline constexpr const char* kDriverAlreadyStartedNotice = "'giveio.sys' Driver already started !";
inline constexpr const char* kDriverNotStartedNotice = "'giveio.sys' Driver has not been started !";
inline constexpr const char* kDriverStartedNotice = "'giveio.sys' Driver started !";

// What the version query reports.
struct WindowsVersion {
  int PlatformId = 0;
  uint32_t Major = 0;
  uint32_t Minor = 0;
  std::string ServicePack;
};

// The operating system's calls that the detection and the driver steps make.
// Results of the service calls are 0 or the system's error code.
class WindowsServices {
 public:
  virtual ~WindowsServices() = default;
  // None when the query fails.
  virtual std::optional<WindowsVersion> QueryVersion() = 0;
  // Opens the driver's device and closes it again; true when it opened.
  virtual bool OpenDriverDevice() = 0;
  // Connects to the service control manager with every right; false when the
  // user lacks them. The connection lasts for InstallDriver and StartDriver.
  virtual bool ConnectServiceManager() = 0;
  // Creates the kernel-driver service kDriverServiceName for driverPath.
  virtual uint32_t InstallDriver(const std::string& driverPath, uint32_t startType) = 0;
  virtual uint32_t StartDriver() = 0;
  // The working directory at start-up, in the system's own form (backslashes).
  virtual std::string StartDirectory() = 0;
};

// What the detection found and what the start-up shows of it.
struct SystemDetection {
  int OsKind = 0;
  std::string NameText;          // empty for versions that the table does not name
  bool ShowNameText = false;     // the name text ends the diagnostics (when DebugNT is 1)
  bool DemoMode = false;         // no port access: hardware detection is skipped
  std::vector<std::string> Notices;  // plain notices, in order
};

// The start type of the driver's service for OsKind.
uint32_t DriverStartType(int osKind);

// The driver file beside the program's working directory; the backslash is
// always added, also after a drive root ("C:\\giveio.sys").
std::string DriverFilePath(const std::string& startDirectory);

// Identifies the system from the version query and, on the NT family (also a
// version that the table does not name), makes the driver openable: open it;
// else connect to the service control manager, install, start and open it
// again. The English diagnostics appear only with debugNt 1; the German
// messages always. Without portNeeded (the simulated box) only the version
// is identified.
SystemDetection DetectSystemAndPortDriver(WindowsServices& services, int debugNt, bool portNeeded);

// The running system's detection at start-up: on Windows the steps above
// with the system's calls; elsewhere OsKind 0, the kernel's name and release
// as the name text, and no driver.
SystemDetection DetectThisSystem(int debugNt, bool portNeeded);

}  // namespace zevode
