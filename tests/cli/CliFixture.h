#pragma once

#include <string>
#include <vector>

#include "CliProcess.h"
#include "support/TempDir.h"

namespace zevode {

// A working directory for the real zevode-cli: a small device library and
// KORVEX.INI with the simulated box behind the port.
inline constexpr const char* kTestLibrary =
    "; chips for the command-line tests\n"
    ":Test;Y\n"
    "TINY64;DIP28;0;5000;1000;0;64;1;0;0;Y\n"
    "TWIN;DIP28;0;5000;1000;0;64;1;0;0;Y\n"
    "BROKEN;DIP99;0;5000;1000;0;64;1;0;0;Y\n"
    ":Other;Y\n"
    "TWIN;DIP28;0;5000;1000;0;64;1;0;0;Y\n"
    "AT29C040A;DIP32;0;5000;10000;20000;524288;256;3;3;Y\n"
    ":Hidden;N\n"
    "SECRET;DIP28;0;5000;1000;0;64;1;0;0;Y\n";

// The [Simulator] section; extra lines go into it.
inline std::string SimulatorIni(const std::string& extra = "", const std::string& speed = "fast") {
  return "[Simulator]\nEnabled=1\nSpeed=" + speed + "\n" + extra + "[Hardware]\nMessageBeap=0\n";
}

// The first line of a question answered without asking, for TINY64.
inline constexpr const char* kTinyBlankSummary = "TINY64, EEPROM Leertest, Anzahl Bytes: 64 (0x40)\n";

struct CliFixture {
  CliFixture() {
    dir.Write("EEP_LIST.CSV", kTestLibrary);
    dir.Write("KORVEX.INI", SimulatorIni());
  }
  CliResult Run(const std::vector<std::string>& arguments, const std::string& input = "") const {
    return RunCli(dir, arguments, input);
  }
  // The contents of the simulated chip, as the box keeps them between runs.
  void SetChip(const std::string& bytes) const { dir.Write("sim-chip.bin", bytes); }
  std::string Chip() const { return dir.Read("sim-chip.bin"); }

  TempDir dir;
};

}  // namespace zevode
