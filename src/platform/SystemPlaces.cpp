#include "platform/SystemPlaces.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/PathParts.h"
#include "platform/WorkDirectory.h"

namespace zevode {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool PathExists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

// mkdir -p with 0700 for every folder it creates.
bool MakeDirectories(const std::string& directory) {
  for (size_t end = directory.find('/', 1); end != std::string::npos; end = directory.find('/', end + 1)) {
    const std::string part = directory.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsDirectory(directory);
}

// A hard link takes a name only while it is free.
bool CopyWithoutReplacing(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  const std::string temporary = to + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content.str();
    if (!out.flush()) {
      ::unlink(temporary.c_str());
      return false;
    }
  }
  const bool linked = ::link(temporary.c_str(), to.c_str()) == 0 || errno == EEXIST;
  ::unlink(temporary.c_str());
  return linked;
}

std::string CurrentDirectory() {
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

std::string PerUserDirectory() { return UserDirectoryPath(std::getenv("XDG_DATA_HOME"), HomeDirectory()); }

bool ChangeDirectory(const std::string& directory) { return ::chdir(directory.c_str()) == 0; }

}  // namespace zevode
