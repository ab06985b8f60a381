#pragma once

#include <string>

namespace zevode {

// The per-user directory of an installed program: $XDG_DATA_HOME/zevode, or
// ~/.local/share/zevode when XDG_DATA_HOME is unset, empty or relative (the
// XDG rule). xdgDataHome may be null. Ends in '/'.
std::string UserDirectoryPath(const char* xdgDataHome, const std::string& homeDirectory);

// The device library that an installed program ships: share/zevode beside
// the bin/ folder that holds executablePath.
std::string ShippedLibraryPath(const std::string& executablePath);

// True when directory holds KORVEX.INI or EEP_LIST.CSV: a working directory
// that someone set up.
bool HoldsWorkFiles(const std::string& directory);

struct PreparedDirectory {
  bool Usable = false;  // the directory exists
  std::string Notice;   // what the user should know; empty when all went well
};

// Creates directory and its missing parents (mode 0700, as XDG asks) and,
// when it holds no EEP_LIST.CSV, copies shippedLibrary there: the user edits
// his own copy, the shipped file is only read. An existing library is never
// replaced.
PreparedDirectory PrepareUserDirectory(const std::string& directory, const std::string& shippedLibrary);

}  // namespace zevode
