#include "platform/WorkDirectory.h"

#include "base/Format.h"
#include "base/PathParts.h"
#include "platform/SystemPlaces.h"

namespace zevode {

namespace {

constexpr const char* kLibraryName = "EEP_LIST.CSV";
constexpr const char* kSettingsName = "KORVEX.INI";

}  // namespace

bool HoldsWorkFiles(const std::string& directory) {
  const std::string folder = WithSlash(directory);
  return PathExists(folder + kSettingsName) || PathExists(folder + kLibraryName);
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
  if (PathExists(library)) return prepared;
  if (!CopyWithoutReplacing(shippedLibrary, library)) {
    prepared.Notice = Formatted("Die mitgelieferte Bausteinliste '%s' kann nicht nach '%s' kopiert werden.",
                                shippedLibrary.c_str(), folder.c_str());
  }
  return prepared;
}

}  // namespace zevode
