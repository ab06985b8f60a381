#include "platform/WorkDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "base/Format.h"
#include "base/PathParts.h"

namespace zevode {

namespace {

constexpr const char* kLibraryName = "EEP_LIST.CSV";
constexpr const char* kSettingsName = "KORVEX.INI";

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Exists(const std::string& path) {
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

// Writes a copy under a temporary name and links it in place: a crash leaves
// no half library, and a library that appeared meanwhile is kept.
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

}  // namespace

bool HoldsWorkFiles(const std::string& directory) {
  const std::string folder = WithSlash(directory);
  return Exists(folder + kSettingsName) || Exists(folder + kLibraryName);
}

std::string UserDirectoryPath(const char* xdgDataHome, const std::string& homeDirectory) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return WithSlash(xdgDataHome) + "zevode/";
  return WithSlash(homeDirectory) + ".local/share/zevode/";
}

std::string ShippedLibraryPath(const std::string& executablePath) {
  return SplitPath(executablePath).DriveAndDirectory() + ZEVODE_DATA_FROM_BIN + "/" + kLibraryName;
}

PreparedDirectory PrepareUserDirectory(const std::string& directory, const std::string& shippedLibrary) {
  PreparedDirectory prepared;
  const std::string folder = WithSlash(directory);
  if (!MakeDirectories(folder)) {
    prepared.Notice = Formatted("Das Verzeichnis '%s' kann nicht angelegt werden.", folder.c_str());
    return prepared;
  }
  prepared.Usable = true;
  const std::string library = folder + kLibraryName;
  if (Exists(library)) return prepared;
  if (!CopyWithoutReplacing(shippedLibrary, library)) {
    prepared.Notice = Formatted("Die mitgelieferte Bausteinliste '%s' kann nicht nach '%s' kopiert werden.",
                                shippedLibrary.c_str(), folder.c_str());
  }
  return prepared;
}

}  // namespace zevode
