#include "devices/DeviceLibrary.h"

#include <array>
#include <optional>

#include "devices/KnownIdentities.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "base/DisplayText.h"
#include "base/Format.h"
#include "base/StatusCode.h"
#include "base/TimerTicks.h"
#include "base/PathParts.h"

namespace zevode {

namespace {

constexpr const char* kCannotOpen = "Kann Bauteilbibliothek nicht öffnen !";
constexpr const char* kManufacturerNotFound = "Hersteller in Bibliothek nicht gefunden !";
constexpr const char* kNoDevicesForManufacturer = "Keine Bausteine für diesen\n\n Hersteller in der Liste !";
constexpr const char* kReadError = "Fehler beim lesen der Bibliothek !";

constexpr const char* kUnknownPackage = "Unbekannte Gehäuseform\n\n in '";
constexpr const char* kVppTooHigh = "Die Programmierspannung\nist viel zu groß !!\n\n in '";
constexpr const char* kVccTooHigh = "Die Betriebsspannung\nist viel zu groß !!\n\n in '";
constexpr const char* kVccZero = "Die Betriebsspannung ist 0 !!\n\n in '";
constexpr const char* kSizeZero = "Der Baustein hat Größe 0 !\n\n in '";
constexpr const char* kPageTooLarge = "Pagesize ist größer als der Baustein !\n\n in '";
constexpr const char* kPageZero = "Pagesize muß größer 0 sein !\n\n in '";
constexpr const char* kProtEnTooLarge = "ProtEn darf nicht größer als 3 sein !\n\n in '";
constexpr const char* kProtDisTooLarge = "ProtDis darf nicht größer als 3 sein !\n\n in '";

constexpr uint32_t kMaxVppMillivolts = 25500;  // code 255 in 100 mV steps
constexpr uint32_t kMaxVccMillivolts = 12750;  // code 255 in 50 mV steps
constexpr uint32_t kMaxProtectionCode = 3;

// LargestChip: what the box's address lines reach in the package: 11 lines
// on a 24-pin chip (its pin 21 is the write-enable line), 16 on a 28-pin
// chip, 19 on a 32-pin chip (the line above is held high).
struct PackageName {
  std::string_view Text;
  int Pins;
  uint32_t LargestChip;
};
constexpr std::array kPackages = {
    PackageName{"DIP24", 24, 2048},
    PackageName{"DIP28", 28, 65536},
    PackageName{"DIP32", 32, 524288},
};

// Exact and case-sensitive; nullptr when the package is unknown.
const PackageName* FindPackage(std::string_view text) {
  for (const PackageName& package : kPackages) {
    if (package.Text == text) return &package;
  }
  return nullptr;
}

// The rejection of a chip larger than its package reaches:
// "... größer als die Gehäuseform DIP24\nadressieren kann (2kB) !".
std::string TooLargeForPackage(const PackageName& package) {
  return Formatted("Der Baustein ist größer als die Gehäuseform %s\nadressieren kann (%lukB) !\n\n in '",
                   std::string(package.Text).c_str(), static_cast<unsigned long>(package.LargestChip / 1024));
}

// The fields of a device line, each running up to its ';'.
class FieldReader {
 public:
  explicit FieldReader(std::string_view content) : rest_(content) {}

  // Nothing when no ';' is left before the enable flag.
  std::optional<std::string_view> Next() {
    const size_t end = rest_.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view field = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    return field;
  }

  // What follows the fields taken so far.
  std::string_view Rest() const { return rest_; }

  std::optional<uint32_t> NextNumber() {
    const std::optional<std::string_view> field = Next();
    if (!field) return std::nullopt;
    return ReadLibraryNumber(*field);
  }

 private:
  std::string_view rest_;
};

// Write and erase times stay as written when 0 or 1 (no time, or the
// shortest); otherwise they become timer ticks of the time base in force.
uint32_t Loops(uint32_t microseconds, int timeBaseKorr) {
  return microseconds <= 1 ? microseconds : TimerTicks(microseconds, timeBaseKorr);
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::string LibraryPath(const Session& session) {
  return SplitPath(session.settings.IniPath).DriveAndDirectory() + "EEP_LIST.CSV";
}

uint32_t ReadLibraryNumber(std::string_view field) {
  size_t at = 0;
  while (at < field.size() && IsSpace(field[at])) ++at;
  bool negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
    negative = field[at] == '-';
    ++at;
  }
  unsigned base = 10;
  if (at < field.size() && field[at] == '0') {
    const bool hexPrefix = at + 2 < field.size() && (field[at + 1] == 'x' || field[at + 1] == 'X') &&
                           DigitValue(field[at + 2]) < 16;
    if (hexPrefix) {
      base = 16;
      at += 2;
    } else {
      base = 8;
    }
  }
  uint64_t value = 0;
  bool overflow = false;
  for (; at < field.size(); ++at) {
    const int digit = DigitValue(field[at]);
    if (digit >= static_cast<int>(base)) break;
    value = value * base + static_cast<unsigned>(digit);
    if (value > UINT32_MAX) {
      overflow = true;
      value = UINT32_MAX;
    }
  }
  if (overflow) return UINT32_MAX;
  const auto result = static_cast<uint32_t>(value);
  return negative ? 0u - result : result;
}

bool LibraryLine::IsEnabled() const {
  if (Text.size() < 2) return false;
  const char flag = Text[Text.size() - 2];
  return flag == 'Y' || flag == 'y';
}

std::string_view LibraryLine::Content() const {
  const std::string_view text(Text);
  return Text.size() < 2 ? std::string_view{} : text.substr(0, text.size() - 2);
}

std::string LibraryLine::ManufacturerName() const {
  std::string_view name = Content();
  if (!name.empty()) name.remove_prefix(1);  // the ':'
  return std::string(name.substr(0, name.find(';')));
}

StatusCode ParseDeviceLine(Session& session, const LibraryLine& line, DeviceRecord& record, Reporting reporting) {
  const bool show = reporting == Reporting::kShowMessages;
  auto reject = [&](std::string_view text) -> StatusCode {
    if (show) {
      MessageBoxBeep(session,
                     DisplayText(record.ChipName) + "\n\n" + std::string(text) + LibraryPath(session) + "' Datei");
    }
    return kInvalidDevice;
  };
  FieldReader fields(line.Content());

  const std::optional<std::string_view> name = fields.Next();
  if (!name) return kLibraryError;
  record.ChipName = std::string(*name);

  const std::optional<std::string_view> package = fields.Next();
  if (!package) return kLibraryError;
  const PackageName* packageName = FindPackage(*package);
  record.Package = packageName == nullptr ? 0 : packageName->Pins;
  if (packageName == nullptr) return reject(kUnknownPackage);

  const std::optional<uint32_t> vpp = fields.NextNumber();
  if (!vpp) return kLibraryError;
  record.VppMillivolts = *vpp;
  if (*vpp > kMaxVppMillivolts) return reject(kVppTooHigh);
  record.VppCode = static_cast<uint8_t>(*vpp / 100);
  record.Method = ChipMethodOf(record.ChipName, record.VppCode);

  const std::optional<uint32_t> vcc = fields.NextNumber();
  if (!vcc) return kLibraryError;
  record.VccMillivolts = *vcc;
  if (*vcc > kMaxVccMillivolts) return reject(kVccTooHigh);
  if (*vcc == 0) return reject(kVccZero);
  record.VccCode = static_cast<uint8_t>(*vcc / 50);

  const int timeBaseKorr = session.settings.TimeBaseKorr;
  const std::optional<uint32_t> programTime = fields.NextNumber();
  if (!programTime) return kLibraryError;
  record.Programtime = *programTime;
  record.ProgramLoops = Loops(*programTime, timeBaseKorr);

  const std::optional<uint32_t> eraseTime = fields.NextNumber();
  if (!eraseTime) return kLibraryError;
  record.Erasetime = *eraseTime;
  record.EraseLoops = Loops(*eraseTime, timeBaseKorr);

  const std::optional<uint32_t> size = fields.NextNumber();
  if (!size) return kLibraryError;
  record.MemorySize = *size;
  if (*size == 0) return reject(kSizeZero);
  if (*size > packageName->LargestChip) return reject(TooLargeForPackage(*packageName));

  const std::optional<uint32_t> page = fields.NextNumber();
  if (!page) return kLibraryError;
  record.Pagesize = *page;
  if (*page > record.MemorySize) return reject(kPageTooLarge);
  if (*page == 0) {
    if (show) {
      MessageBoxBeep(session, DisplayText(record.ChipName) + "\n\n" + kPageZero + LibraryPath(session) + "' Datei\n\n" +
                                  "Wert auf 1 gesetzt");
    }
    record.Pagesize = 1;
  }

  // Compared unsigned, so that a negative code ("-1" reads as 0xFFFFFFFF)
  // is refused like any other value above 3.
  const std::optional<uint32_t> protEn = fields.NextNumber();
  if (!protEn) return kLibraryError;
  record.ProtEn = static_cast<int>(*protEn);
  if (*protEn > kMaxProtectionCode) return reject(kProtEnTooLarge);

  const std::optional<uint32_t> protDis = fields.NextNumber();
  if (!protDis) return kLibraryError;
  record.ProtDis = static_cast<int>(*protDis);
  if (*protDis > kMaxProtectionCode) return reject(kProtDisTooLarge);

  record.Identity = IdentityTag(fields.Rest()).value_or(KnownIdentity(record.ChipName));

  return kOk;
}

DeviceLibrary::DeviceLibrary(Session& session, Reporting reporting) : session_(session), reporting_(reporting) {}

DeviceLibrary::~DeviceLibrary() { Close(); }

StatusCode DeviceLibrary::Open() {
  Close();
  // A directory, a FIFO or a device is no library: it would read as empty,
  // wait for a writer, or never end.
  file_ = OpenRegularFile(LibraryPath(session_), "rb");
  if (!file_) {
    if (reporting_ == Reporting::kShowMessages) MessageBoxBeep(session_, kCannotOpen);
    return kLibraryError;
  }
  return kOk;
}

void DeviceLibrary::Close() { file_.reset(); }

bool DeviceLibrary::ReadLine(LibraryLine& line) {
  line.Text.clear();
  if (!file_) return false;
  std::FILE* file = file_.get();
  while (line.Text.size() < kLinePieceLength) {
    int c = std::getc(file);
    if (c == EOF) break;
    // The file may come from either world: CR LF counts as one line end.
    if (c == '\r') {
      const int next = std::getc(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        (void)std::ungetc(next, file);  // one character back always fits
      }
    }
    line.Text.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.Text.empty();
}

StatusCode DeviceLibrary::NextManufacturer(std::string& name) {
  LibraryLine line;
  while (ReadLine(line)) {
    if (line.IsHeader() && line.IsEnabled()) {
      name = line.ManufacturerName();
      return kOk;
    }
  }
  return kNoFurtherEntry;
}

StatusCode DeviceLibrary::SeekManufacturer(int position) {
  std::string name;
  if (position >= 0) {
    for (int passed = 0; NextManufacturer(name) == kOk; ++passed) {
      if (passed == position) return kOk;
    }
  }
  if (reporting_ == Reporting::kShowMessages) MessageBoxBeep(session_, kManufacturerNotFound);
  return kLibraryError;
}

StatusCode DeviceLibrary::NextDevice() {
  LibraryLine line;
  while (ReadLine(line)) {
    if (line.IsHeader()) return kNoFurtherEntry;
    if (line.IsEnabled()) return ParseDeviceLine(session_, line, session_.device, Reporting::kShowMessages);
  }
  return kNoFurtherEntry;
}

StatusCode LoadSelectedDevice(Session& session, Reporting reporting) {
  DeviceLibrary library(session, reporting);
  const bool show = reporting == Reporting::kShowMessages;
  if (library.Open() != kOk) return kLibraryError;
  // Every early return closes the library through its destructor.
  if (library.SeekManufacturer(session.settings.ManufIndex) != kOk) return kLibraryError;
  // Count the entries exactly as the device list shows them.
  LibraryLine line;
  DeviceRecord scratch;
  int entry = 0;
  for (;;) {
    if (!library.ReadLine(line)) {
      if (show) MessageBoxBeep(session, kReadError);
      return kLibraryError;
    }
    if (line.IsHeader()) {
      if (show) MessageBoxBeep(session, kNoDevicesForManufacturer);
      return kLibraryError;
    }
    if (!line.IsEnabled() || ParseDeviceLine(session, line, scratch, Reporting::kSilent) != kOk) continue;
    if (entry == session.settings.DeviceIndex) break;
    ++entry;
  }
  library.Close();
  return ParseDeviceLine(session, line, session.device, reporting) == kOk ? kOk : kLibraryError;
}

}  // namespace zevode
