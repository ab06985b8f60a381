#include "platform/ProcessEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/Format.h"
#include "base/PathParts.h"
#include "platform/WindowMarker.h"
#include "platform/WorkDirectory.h"

namespace zevode {

namespace {

std::string WorkingDirectory() {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    buffer.resize(buffer.size() * 2);
    if (buffer.size() > (1u << 20)) return "./";
  }
  return WithSlash(buffer.c_str());
}

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return WithSlash(home);
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return WithSlash(entry->pw_dir);
  }
  return "/";
}

// The running program's file, through the kernel's link.
std::string ExecutablePath() {
  std::string buffer(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return "";
  buffer.resize(static_cast<size_t>(length));
  return buffer;
}

}  // namespace

Environment EnvironmentOfThisProcess() {
  Environment environment;
  environment.StartDirectory = WorkingDirectory();
  environment.HomeDirectory = HomeDirectory();
  environment.MarkerDirectory = WindowMarker::DefaultDirectory();
  environment.ProcDirectory = "/proc/";
  return environment;
}

WorkDirectoryResult FindWorkDirectory(const StartOptions& options, const std::string& startDirectory) {
  WorkDirectoryResult result;
  result.Directory = options.Directory;
  const bool instead = options.Directory.empty() && !options.UserDirectory && !HoldsWorkFiles(startDirectory);
  if (options.UserDirectory || instead) {
    result.Directory = UserDirectoryPath(std::getenv("XDG_DATA_HOME"), HomeDirectory());
    const PreparedDirectory prepared = PrepareUserDirectory(result.Directory, ShippedLibraryPath(ExecutablePath()));
    result.Notice = prepared.Notice;
    if (instead && !result.Notice.empty()) {
      result.Notice = Formatted("Im Startverzeichnis '%s' liegen weder KORVEX.INI noch EEP_LIST.CSV.\n",
                                WithSlash(startDirectory).c_str()) +
                      result.Notice;
    }
    if (!prepared.Usable) return result;
  }
  result.Entered = true;
  return result;
}

WorkDirectoryResult EnterWorkDirectory(const StartOptions& options) {
  WorkDirectoryResult result = FindWorkDirectory(options, WorkingDirectory());
  if (!result.Entered || result.Directory.empty()) return result;
  if (::chdir(result.Directory.c_str()) != 0) {
    result.Entered = false;
    result.Notice = Formatted("In das Verzeichnis '%s' kann nicht gewechselt werden.", result.Directory.c_str());
  }
  return result;
}

}  // namespace zevode

