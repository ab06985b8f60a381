#include "settings/SettingsFile.h"

#include <array>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Format.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "base/PathParts.h"
#include "settings/IniFile.h"
#include "settings/PortAddressRule.h"
#include "settings/RecentFiles.h"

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

// How an integer key's value is settled when it is read.
enum class Rule {
  kRange,       // min..max, otherwise the fallback
  kNonZeroOne,  // any value; every non-zero value becomes 1
  kOwnReader    // read by a function of its own, with its message
};

struct IntKey {
  const char* Section;
  const char* Key;
  int Settings::*Field;
  bool Saved;
  int Default;
  Rule How;
  int Min;
  int Max;
  int Fallback;
};

// The integer keys, each once, with their defaults and rules, in the order in
// which they are written: the first piece before TimeOut, the rest after it.
// The order of reading does not show (only PortAdress and HexLineLen have a
// message, and they are read in that order), the order of writing does: keys
// missing from the file are appended in it.
constexpr std::array kKeysBeforeTimeOut = {
    IntKey{kHardwareSection, "DebugNT", &Settings::DebugNT, false, 0, Rule::kRange, 0, 1, 0},
    IntKey{kHardwareSection, "SearchHardware", &Settings::SearchHardware, true, 2, Rule::kRange, 2, 5, 2},
};
constexpr std::array kKeysAfterTimeOut = {
    IntKey{kHardwareSection, "TimeBaseKorr", &Settings::TimeBaseKorr, true, 85, Rule::kRange, 1, 100, 85},
    IntKey{kHardwareSection, "MessageBeap", &Settings::MessageBeap, true, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "Verify", &Settings::Verify, true, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "FFSave", &Settings::FFSave, true, 0, Rule::kRange, 1, 1, 0},
    IntKey{kProgramSection, "X-Koord", &Settings::XKoord, true, 10, Rule::kRange, 0, 1024, 10},
    IntKey{kProgramSection, "Y-Koord", &Settings::YKoord, true, 10, Rule::kRange, 0, 768, 10},
    IntKey{kProgramSection, "DataFormat", &Settings::DataFormat, true, 1, Rule::kRange, 1, 9, 1},
    IntKey{kProgramSection, "ManufIndex", &Settings::ManufIndex, true, 0, Rule::kRange, 0, INT_MAX, 1},
    IntKey{kProgramSection, "DeviceIndex", &Settings::DeviceIndex, true, 0, Rule::kRange, 0, INT_MAX, 0},
    IntKey{kProgramSection, "DeleteTemp", &Settings::DeleteTemp, true, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "TestChecksum", &Settings::TestChecksum, true, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "ShowDeviceData", &Settings::ShowDeviceData, true, 0, Rule::kRange, 1, 1, 0},
    IntKey{kProgramSection, "HexLineLen", &Settings::HexLineLen, true, kDefaultHexLineLen, Rule::kOwnReader, 0, 0, 0},
    IntKey{kProgramSection, "Erase", &Settings::Erase, true, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "WriteProtection", &Settings::WriteProtection, true, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "PageWrite", &Settings::PageWrite, true, 1, Rule::kNonZeroOne, 0, 0, 0},
    IntKey{kProgramSection, "ReadFilter", &Settings::ReadFilter, true, 1, Rule::kRange, 1, 3, 1},
    IntKey{kProgramSection, "IdCheck", &Settings::IdCheck, false, kIdCheckUnset, Rule::kRange, 0, 1, kIdCheckUnset},
};

template <size_t N>
void ReadIntKeys(const IniFile& ini, Settings& settings, const std::array<IntKey, N>& keys) {
  for (const IntKey& key : keys) {
    if (key.How == Rule::kOwnReader) continue;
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
void WriteIntKeys(IniFile& ini, const Settings& settings, const std::array<IntKey, N>& keys) {
  for (const IntKey& key : keys) {
    if (key.Saved) ini.Set(key.Section, key.Key, std::to_string(settings.*key.Field));
  }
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

std::string RecentKey(int number) { return "Datei" + std::to_string(number); }

// The profile reading trims blanks and one pair of enclosing quotes; a path
// that would lose either is stored in quotes, which the reading takes off.
std::string StoredPath(const std::string& path) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const bool quoted = path.size() >= 2 && path.front() == '"' && path.back() == '"';
  if (!path.empty() && (blank(path.front()) || blank(path.back()) || quoted)) return '"' + path + '"';
  return path;
}

void ReadRecentFiles(Settings& settings, const IniFile& ini) {
  for (int number = kRecentFileCount; number >= 1; --number) {
    RememberRecentFile(settings.RecentFiles, ini.GetString(kRecentSection, RecentKey(number), ""));
  }
}

// The section appears once there is something to keep; a key no longer
// filled is emptied rather than left naming an old file.
void WriteRecentFiles(IniFile& ini, const Settings& settings) {
  std::vector<std::string> kept;
  for (const std::string& path : settings.RecentFiles) {
    if (path.find_first_of("\r\n") == std::string::npos) kept.push_back(path);
  }
  for (int number = 1; number <= kRecentFileCount; ++number) {
    const std::string key = RecentKey(number);
    const auto index = static_cast<size_t>(number - 1);
    if (index < kept.size()) {
      ini.Set(kRecentSection, key, StoredPath(kept[index]));
    } else if (ini.Get(kRecentSection, key)) {
      ini.Set(kRecentSection, key, "");
    }
  }
}

std::string IniPathIn(const std::string& directory) {
  return WithSlash(directory) + kIniFileName;
}

}  // namespace

void LoadSettings(Session& session) {
  session.settings = Settings{};
  Settings& settings = session.settings;
  settings.IniPath = IniPathIn(session.environment.StartDirectory);
  IniFile ini;
  ini.Load(settings.IniPath);

  ReadPortAdress(session, ini);
  ReadIntKeys(ini, settings, kKeysBeforeTimeOut);
  ReadTimeOut(settings, ini);
  ReadIntKeys(ini, settings, kKeysAfterTimeOut);
  ReadHexLineLen(session, ini);
  ReadDataFile(session, ini);
  ReadRecentFiles(settings, ini);
}

void SaveSettings(Session& session) {
  const Settings& settings = session.settings;
  IniFile ini;
  ini.Load(settings.IniPath);

  ini.Set(kHardwareSection, "PortAdress", Formatted("%x", settings.PortAdress));
  WriteIntKeys(ini, settings, kKeysBeforeTimeOut);
  ini.Set(kHardwareSection, "TimeOut", std::to_string(static_cast<int32_t>(settings.TimeOut)));
  WriteIntKeys(ini, settings, kKeysAfterTimeOut);

  const PathParts file = SplitPath(settings.LastFilePath);
  ini.Set(kProgramSection, "DataPath", file.DriveAndDirectory());
  ini.Set(kProgramSection, "LastFile", file.NameAndExtension());
  WriteRecentFiles(ini, settings);
  ini.Save(settings.IniPath);
}

}  // namespace zevode
