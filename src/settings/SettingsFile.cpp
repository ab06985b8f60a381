#include "settings/SettingsFile.h"

#include <array>
#include <climits>
#include <cstdio>
#include <string>

#include "base/Format.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "base/PathParts.h"
#include "settings/IniFile.h"
#include "settings/PortAddressRule.h"

namespace zevode {

namespace {

constexpr uint32_t kDefaultPort = 0x378;
constexpr uint32_t kLeastTimeOut = 1000000;
constexpr int kDefaultHexLineLen = 32;

constexpr const char* kPortMessage =
    "Portadresse in\n'KORVEX.INI'\nkann nicht stimmen!!\n\nNehme Standardwert von 0x378.";
constexpr const char* kHexLineLenMessage =
    "Der Wert für die Länge der HEX-Zeilen ist größer 254 oder kleiner 2.\nEingetragene Länge %d\n\n"
    "Wert geändert auf Standardwert = 32 Datenbytes";

// How an integer key's value is settled.
enum class Rule {
  kRange,      // min..max, otherwise the fallback
  kNonZeroOne  // any value; every non-zero value becomes 1
};

struct IntKey {
  const char* Section;
  const char* Key;
  int Settings::*Field;
  int Default;
  Rule How;
  int Min;
  int Max;
  int Fallback;
};

// The integer keys in reading order, with their defaults and rules. TimeOut
// and HexLineLen have rules of their own and are read between these.
constexpr std::array kHardwareKeys = {
    IntKey{kHardwareSection, "DebugNT", &Settings::DebugNT, 0, Rule::kRange, 0, 1, 0},
    IntKey{kHardwareSection, "SearchHardware", &Settings::SearchHardware, 2, Rule::kRange, 2, 5, 2},
};
constexpr std::array kKeysAfterTimeOut = {
    IntKey{kHardwareSection, "MessageBeap", &Settings::MessageBeap, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kHardwareSection, "TimeBaseKorr", &Settings::TimeBaseKorr, 85, Rule::kRange, 1, 100, 85},
    IntKey{kProgramSection, "FFSave", &Settings::FFSave, 0, Rule::kRange, 1, 1, 0},
    IntKey{kProgramSection, "Verify", &Settings::Verify, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "X-Koord", &Settings::XKoord, 10, Rule::kRange, 0, 1024, 10},
    IntKey{kProgramSection, "Y-Koord", &Settings::YKoord, 10, Rule::kRange, 0, 768, 10},
    IntKey{kProgramSection, "ShowDeviceData", &Settings::ShowDeviceData, 0, Rule::kRange, 1, 1, 0},
    IntKey{kProgramSection, "ManufIndex", &Settings::ManufIndex, 0, Rule::kRange, 0, INT_MAX, 1},
    IntKey{kProgramSection, "DeviceIndex", &Settings::DeviceIndex, 0, Rule::kRange, 0, INT_MAX, 0},
    IntKey{kProgramSection, "DeleteTemp", &Settings::DeleteTemp, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "TestChecksum", &Settings::TestChecksum, 1, Rule::kNonZeroOne, 0, 0, 0},
};
constexpr std::array kKeysAfterHexLineLen = {
    IntKey{kProgramSection, "DataFormat", &Settings::DataFormat, 1, Rule::kRange, 1, 9, 1},
    IntKey{kProgramSection, "Erase", &Settings::Erase, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "WriteProtection", &Settings::WriteProtection, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "PageWrite", &Settings::PageWrite, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "ReadFilter", &Settings::ReadFilter, 1, Rule::kRange, 1, 3, 1},
};

// The keys written in decimal, in writing order.
struct SavedKey {
  const char* Section;
  const char* Key;
  int Settings::*Field;
};
constexpr std::array kSavedHardwareKeys = {
    SavedKey{kHardwareSection, "SearchHardware", &Settings::SearchHardware},
};
constexpr std::array kSavedKeysAfterTimeOut = {
    SavedKey{kHardwareSection, "TimeBaseKorr", &Settings::TimeBaseKorr},
    SavedKey{kHardwareSection, "MessageBeap", &Settings::MessageBeap},
    SavedKey{kProgramSection, "Verify", &Settings::Verify},
    SavedKey{kProgramSection, "FFSave", &Settings::FFSave},
    SavedKey{kProgramSection, "X-Koord", &Settings::XKoord},
    SavedKey{kProgramSection, "Y-Koord", &Settings::YKoord},
    SavedKey{kProgramSection, "DataFormat", &Settings::DataFormat},
    SavedKey{kProgramSection, "ManufIndex", &Settings::ManufIndex},
    SavedKey{kProgramSection, "DeviceIndex", &Settings::DeviceIndex},
    SavedKey{kProgramSection, "DeleteTemp", &Settings::DeleteTemp},
    SavedKey{kProgramSection, "TestChecksum", &Settings::TestChecksum},
    SavedKey{kProgramSection, "ShowDeviceData", &Settings::ShowDeviceData},
    SavedKey{kProgramSection, "HexLineLen", &Settings::HexLineLen},
    SavedKey{kProgramSection, "Erase", &Settings::Erase},
    SavedKey{kProgramSection, "WriteProtection", &Settings::WriteProtection},
    SavedKey{kProgramSection, "PageWrite", &Settings::PageWrite},
    SavedKey{kProgramSection, "ReadFilter", &Settings::ReadFilter},
};

template <size_t N>
void ReadIntKeys(const IniFile& ini, Settings& settings, const std::array<IntKey, N>& keys) {
  for (const IntKey& key : keys) {
    const int value = ini.GetInt(key.Section, key.Key, key.Default);
    int& field = settings.*key.Field;
    if (key.How == Rule::kNonZeroOne) {
      field = value != 0 ? 1 : 0;
    } else {
      field = (value >= key.Min && value <= key.Max) ? value : key.Fallback;
    }
  }
}

template <size_t N>
void WriteIntKeys(IniFile& ini, const Settings& settings, const std::array<SavedKey, N>& keys) {
  for (const SavedKey& key : keys) ini.Set(key.Section, key.Key, std::to_string(settings.*key.Field));
}

void ReadPortAdress(Session& session, const IniFile& ini) {
  const std::string text = ini.GetString(kHardwareSection, "PortAdress", "378");
  unsigned int address = 0;
  const bool scanned = std::sscanf(text.c_str(), "%x", &address) == 1;
  if (!scanned || !PortAddressAccepted(session, address)) {
    MessageBoxBeep(session, kPortMessage);
    address = kDefaultPort;
  }
  session.settings.SetPortAdress(address);
}

// A signed 32-bit decimal, saturated as the C library's long conversion of a
// 32-bit system does, then taken as unsigned.
void ReadTimeOut(Settings& settings, const IniFile& ini) {
  const std::string text = ini.GetString(kHardwareSection, "TimeOut", "1000000");
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  const auto timeOut = static_cast<uint32_t>(static_cast<int32_t>(value));
  settings.TimeOut = timeOut >= kLeastTimeOut ? timeOut : kLeastTimeOut;
}

void ReadHexLineLen(Session& session, const IniFile& ini) {
  const int value = ini.GetInt(kProgramSection, "HexLineLen", kDefaultHexLineLen);
  if (value < 2 || value > 254) {
    MessageBoxBeep(session, Formatted(kHexLineLenMessage, value));
    session.settings.HexLineLen = kDefaultHexLineLen;
  } else {
    session.settings.HexLineLen = value & ~1;
  }
}

void ReadDataFile(Session& session, const IniFile& ini) {
  Settings& settings = session.settings;
  settings.DataPath = ini.GetString(kProgramSection, "DataPath", session.environment.HomeDirectory);
  const PathParts directory = SplitPath(settings.DataPath);
  const PathParts file = SplitPath(ini.GetString(kProgramSection, "LastFile", "tmp"));
  settings.LastFilePath = directory.DriveAndDirectory() + file.NameAndExtension();
  settings.LastFileName = file.NameAndExtension();
}

std::string IniPathIn(const std::string& directory) {
  return directory.empty() || directory.back() == '/' ? directory + kIniFileName
                                                      : directory + "/" + kIniFileName;
}

}  // namespace

void LoadSettings(Session& session) {
  session.settings = Settings{};
  Settings& settings = session.settings;
  settings.IniPath = IniPathIn(session.environment.StartDirectory);
  IniFile ini;
  ini.Load(settings.IniPath);

  ReadPortAdress(session, ini);
  ReadIntKeys(ini, settings, kHardwareKeys);
  ReadTimeOut(settings, ini);
  ReadIntKeys(ini, settings, kKeysAfterTimeOut);
  ReadHexLineLen(session, ini);
  ReadIntKeys(ini, settings, kKeysAfterHexLineLen);
  ReadDataFile(session, ini);
}

void SaveSettings(Session& session) {
  const Settings& settings = session.settings;
  IniFile ini;
  ini.Load(settings.IniPath);

  ini.Set(kHardwareSection, "PortAdress", Formatted("%x", settings.PortAdress));
  WriteIntKeys(ini, settings, kSavedHardwareKeys);
  ini.Set(kHardwareSection, "TimeOut", std::to_string(static_cast<int32_t>(settings.TimeOut)));
  WriteIntKeys(ini, settings, kSavedKeysAfterTimeOut);

  const PathParts file = SplitPath(settings.LastFilePath);
  ini.Set(kProgramSection, "DataPath", file.DriveAndDirectory());
  ini.Set(kProgramSection, "LastFile", file.NameAndExtension());
  ini.Save(settings.IniPath);
}

}  // namespace zevode
