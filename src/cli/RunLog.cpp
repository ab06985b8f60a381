#include "cli/RunLog.h"

#include <array>
#include <utility>

#include "base/FileSystem.h"
#include "base/Format.h"

namespace zevode {

namespace {

constexpr std::array kResults = {"OK", "Fehler", "Aufruf falsch", "kein Brenner", "Dateifehler", "abgebrochen", "leer"};

std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string UtcText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const sys_days day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss<seconds> clock(floor<seconds>(time - day));
  return Formatted("%04d-%02u-%02uT%02ld:%02ld:%02lldZ", static_cast<int>(date.year()),
                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                   static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                   static_cast<long long>(clock.seconds().count()));
}

std::string CrcText(const std::optional<uint32_t>& crc) { return crc ? Formatted("%08X", *crc) : std::string(); }

}  // namespace

std::string LogHeader() {
  return "Zeit,Befehl,Baustein,Datei,CRC32 Datei,CRC32 Baustein,Ergebnis,Status,Erster Unterschied\n";
}

std::string LogLine(const LogRecord& record) {
  const auto status = static_cast<size_t>(ToInt(record.Status));
  const std::string result = status < kResults.size() ? kResults[status] : "";
  return UtcText(record.Time) + "," + Field(record.Command) + "," + Field(record.Chip) + "," + Field(record.File) +
         "," + CrcText(record.FileCrc) + "," + CrcText(record.ChipCrc) + "," + result + "," + std::to_string(status) +
         "," + Field(record.FirstDifference) + "\n";
}

int RunLog::Open() const { return AppendToFile(path_, "", LogHeader()); }

int RunLog::Append(const LogRecord& record) const { return AppendToFile(path_, LogLine(record), LogHeader()); }

}  // namespace zevode
