#include "platform/ProcessEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/PathParts.h"
#include "platform/WindowMarker.h"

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

}  // namespace

Environment EnvironmentOfThisProcess() {
  Environment environment;
  environment.StartDirectory = WorkingDirectory();
  environment.HomeDirectory = HomeDirectory();
  environment.MarkerDirectory = WindowMarker::DefaultDirectory();
  environment.ProcDirectory = "/proc/";
  return environment;
}

}  // namespace zevode
