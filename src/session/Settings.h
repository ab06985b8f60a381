#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zevode {

inline constexpr int kIdCheckUnset = -1;

// Every persistent option of the program, named after its INI key.
// Before LoadSettings every field is 0 and every text empty.
struct Settings {
  // [Hardware]
  uint32_t PortAdress = 0;   // data register of the parallel port
  uint32_t StatusPort = 0;   // always PortAdress + 1
  uint32_t ControlPort = 0;  // always PortAdress + 2
  int DebugNT = 0;
  int SearchHardware = 0;
  uint32_t TimeOut = 0;      // status reads per handshake wait
  int MessageBeap = 0;
  int TimeBaseKorr = 0;      // microseconds per timer tick

  // [ZEVode INI-Section]
  int FFSave = 0;
  int Verify = 0;
  int XKoord = 0;
  int YKoord = 0;
  int ShowDeviceData = 0;
  int ManufIndex = 0;
  int DeviceIndex = 0;
  int DeleteTemp = 0;
  int TestChecksum = 0;
  int HexLineLen = 0;
  int DataFormat = 0;
  int Erase = 0;
  int WriteProtection = 0;
  int PageWrite = 0;
  int ReadFilter = 0;
  // The chip's identity checked before it is written: 1 on, 0 off,
  // kIdCheckUnset when KORVEX.INI does not say (the window then leaves it
  // off, the command line on). Read only, never written back.
  int IdCheck = 0;

  // The current data file in its three forms, and the settings file.
  std::string DataPath;      // directory, ends in '/'
  std::string LastFilePath;  // full path
  std::string LastFileName;  // name and extension
  std::string IniPath;       // start-up directory + KORVEX.INI

  // [Zuletzt]: the data files chosen last, full paths, most recent first.
  std::vector<std::string> RecentFiles;

  // Assigns the port address and recomputes the two derived ports.
  void SetPortAdress(uint32_t address) {
    PortAdress = address;
    StatusPort = address + 1;
    ControlPort = address + 2;
  }
};

}  // namespace zevode
