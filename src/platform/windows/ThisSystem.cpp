#include <windows.h>

#include "SystemQueries.h"
#include "platform/PortDriver.h"

namespace zevode {

namespace {

constexpr DWORD kVersionRecordSize = 148;  // OSVERSIONINFOA, as the oldest systems expect it

// The system's calls, with the service control manager's connection held
// from ConnectServiceManager to the end of the detection.
class SystemServices : public WindowsServices {
 public:
  SystemServices() = default;
  SystemServices(const SystemServices&) = delete;
  SystemServices& operator=(const SystemServices&) = delete;
  ~SystemServices() override {
    if (manager_ != nullptr) ::CloseServiceHandle(manager_);
  }

  std::optional<WindowsVersion> QueryVersion() override { return QueryWindowsVersion(); }

  bool OpenDriverDevice() override { return OpenGiveioDevice(); }

  bool ConnectServiceManager() override {
    manager_ = ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    return manager_ != nullptr;
  }

  uint32_t InstallDriver(const std::string& driverPath, uint32_t startType) override {
    const SC_HANDLE service = ::CreateServiceA(manager_, kDriverServiceName, kDriverServiceName, SERVICE_ALL_ACCESS,
                                               SERVICE_KERNEL_DRIVER, startType, SERVICE_ERROR_NORMAL,
                                               driverPath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (service == nullptr) return ::GetLastError();
    ::CloseServiceHandle(service);
    return 0;
  }

  uint32_t StartDriver() override {
    const SC_HANDLE service = ::OpenServiceA(manager_, kDriverServiceName, SERVICE_ALL_ACCESS);
    const uint32_t result = ::StartServiceA(service, 0, nullptr) != 0 ? 0 : ::GetLastError();
    if (service != nullptr) ::CloseServiceHandle(service);
    return result;
  }

  std::string StartDirectory() override {
    char directory[MAX_PATH + 1] = {};
    const DWORD length = ::GetCurrentDirectoryA(sizeof directory, directory);
    return length > 0 && length < sizeof directory ? std::string(directory, length) : std::string();
  }

 private:
  SC_HANDLE manager_ = nullptr;
};

}  // namespace

std::optional<WindowsVersion> QueryWindowsVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = kVersionRecordSize;
  if (::GetVersionExA(&info) == 0) return std::nullopt;
  return WindowsVersion{static_cast<int>(info.dwPlatformId), info.dwMajorVersion, info.dwMinorVersion,
                        info.szCSDVersion};
}

bool OpenGiveioDevice() {
  const HANDLE device =
      ::CreateFileA(kDriverDevicePath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (device == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(device);
  return true;
}

SystemDetection DetectThisSystem(int debugNt, bool portNeeded) {
  SystemServices services;
  return DetectSystemAndPortDriver(services, debugNt, portNeeded);
}

}  // namespace zevode
