#pragma once

#include "sim/BoxConfig.h"

namespace zevode {

struct Session;

inline constexpr const char* kSimulatorSection = "Simulator";
inline constexpr const char* kSimulatorValueNotice =
    "Wert in 'KORVEX.INI' nicht verständlich:\n[Simulator] %s=%s\n\nNehme Standardwert %s=%s.";
inline constexpr const char* kSimulatorImageNotice =
    "Abbild in 'KORVEX.INI' ist keine gewöhnliche Datei:\n[Simulator] Image=%s\n\n"
    "Der Baustein beginnt gelöscht und wird nicht gespeichert.";
inline constexpr const char* kSimulatorLogNotice =
    "Protokoll in 'KORVEX.INI' ist keine gewöhnliche Datei:\n[Simulator] Log=%s\n\n"
    "Es wird kein Protokoll geschrieben.";

// The [Simulator] section of the settings file.
struct SimulatorSettings {
  bool Enabled = false;  // the simulated box stands behind the port
  BoxConfig Box;
};

// Reads [Simulator] from IniPath. A missing key takes its default silently;
// a value that cannot be understood takes it after a notice. A relative
// Image or Log path is taken from the settings file's directory. Enabled holds
// whenever the environment forces the simulator (--simulator of the window,
// --sim of zevode-cli). Silently: no notices, every such value its default.
SimulatorSettings LoadSimulatorSettings(Session& session, bool silently = false);

}  // namespace zevode
