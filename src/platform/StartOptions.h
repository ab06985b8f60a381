#pragma once

#include <string>
#include <vector>

namespace zevode {

// What the command line asks of the program. Without options it works in
// the directory where it starts (see FindWorkDirectory).
struct StartOptions {
  std::string Directory;       // --dir DIR: work in DIR as if started there
  bool UserDirectory = false;  // --user-dir: work in the per-user directory
  bool Simulator = false;      // --simulator: the simulated box, whatever KORVEX.INI says
  bool Help = false;           // -h, --help
  bool Version = false;        // --version
  std::string Error;           // why the line cannot be followed; empty when it can
};

// Reads the arguments after the program's name. Any other argument is an
// error: a mistyped --simulator must not drive the real port. Qt's own
// options are not taken from the line (its environment variables serve).
StartOptions ParseStartOptions(const std::vector<std::string>& arguments);

inline constexpr const char* kUsageText =
    "Aufruf: zevode [--dir VERZEICHNIS | --user-dir] [--simulator]\n"
    "\n"
    "Ohne Option arbeitet ZEVode im Verzeichnis, in dem es gestartet wird: dort\n"
    "liegen die Einstellungen KORVEX.INI, die Bausteinliste EEP_LIST.CSV und das\n"
    "Abbild des simulierten Bausteins. Liegt dort keine der beiden Dateien,\n"
    "arbeitet es wie mit --user-dir.\n"
    "\n"
    "  --dir VERZEICHNIS  arbeitet in VERZEICHNIS, als wäre es dort gestartet\n"
    "  --user-dir         arbeitet im eigenen Verzeichnis des Benutzers,\n"
    "                     $XDG_DATA_HOME/zevode (sonst ~/.local/share/zevode);\n"
    "                     beim ersten Start angelegt, mit einer Kopie der\n"
    "                     mitgelieferten Bausteinliste\n"
    "  --simulator        arbeitet mit dem simulierten Programmiergerät statt mit\n"
    "                     dem Parallelport, gleich was KORVEX.INI sagt\n"
    "  -h, --help         zeigt diese Hilfe\n"
    "  --version          zeigt die Version\n";

}  // namespace zevode
