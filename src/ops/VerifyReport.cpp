#include "ops/VerifyReport.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "base/Format.h"

namespace zevode {

namespace {

constexpr uint8_t kErased = 0xFF;

bool AllErased(std::span<const uint8_t> cells) {
  return std::all_of(cells.begin(), cells.end(), [](uint8_t cell) { return cell == kErased; });
}

// Collects merged ranges: the first kListedRanges kept, the rest counted.
class RangeCollector {
 public:
  explicit RangeCollector(VerifyReport& report) : report_(report) {}

  void Add(uint32_t address) {
    if (open_ && current_.Last + 1 == address) {
      current_.Last = address;
      return;
    }
    Close();
    current_ = {address, address};
    open_ = true;
  }

  void Close() {
    if (!open_) return;
    if (report_.Ranges.size() < kListedRanges) {
      report_.Ranges.push_back(current_);
    } else {
      ++report_.FurtherRanges;
    }
    open_ = false;
  }

 private:
  VerifyReport& report_;
  AddressRange current_;
  bool open_ = false;
};

// The bits of the differences seen so far, for the patterns that need no
// second look at the chip.
struct BitPattern {
  uint8_t AnyWrong = 0;       // wrong in at least one differing cell
  uint8_t AlwaysWrong = 0xFF;  // wrong in every differing cell
  uint8_t FileOnes = 0;       // 1 in the file, 0 on the chip, somewhere
  uint8_t ChipOnes = 0;       // 0 in the file, 1 on the chip, somewhere
};

// The address lines k for which every differing cell a holds the file's
// byte at a ^ (1 << k); candidates leave at their first counter-example.
uint32_t NarrowAddressLines(uint32_t candidates, uint32_t address, uint8_t read, std::span<const uint8_t> file) {
  for (uint32_t rest = candidates; rest != 0; rest &= rest - 1) {
    const uint32_t line = static_cast<uint32_t>(std::countr_zero(rest));
    const uint32_t partner = address ^ (1u << line);
    if (partner >= file.size() || file[partner] != read) candidates &= ~(1u << line);
  }
  return candidates;
}

bool MirroredHalves(std::span<const uint8_t> chip, std::span<const uint8_t> file) {
  const size_t size = chip.size();
  if (size < 2 || !std::has_single_bit(size)) return false;
  const size_t half = size / 2;
  return std::equal(chip.begin(), chip.begin() + static_cast<std::ptrdiff_t>(half),
                    chip.begin() + static_cast<std::ptrdiff_t>(half)) &&
         !std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(half),
                     file.begin() + static_cast<std::ptrdiff_t>(half));
}

// What only bits of one direction say about the chip.
std::optional<DifferenceCause> DirectionCause(const BitPattern& bits, ChipMethod method) {
  const bool highVoltage = method == ChipMethod::kHighVoltage;
  if (bits.ChipOnes == 0) return highVoltage ? DifferenceCause::kNotErased : DifferenceCause::kBitsCannotBeSet;
  if (bits.FileOnes == 0) return highVoltage ? DifferenceCause::kBitsNotProgrammed : DifferenceCause::kBitsCannotBeCleared;
  return std::nullopt;
}

std::string AddressText(uint32_t address) { return Formatted("0x%06lX", static_cast<unsigned long>(address)); }

}  // namespace

VerifyReport DiagnoseDifferences(std::span<const uint8_t> chip, std::span<const uint8_t> file,
                                 std::span<const uint8_t> covered, const DeviceRecord& device) {
  VerifyReport report;
  const auto size = static_cast<uint32_t>(std::min({chip.size(), file.size(), covered.size()}));
  const uint32_t page = device.Pagesize >= 2 ? device.Pagesize : 0;
  RangeCollector ranges(report);
  BitPattern bits;
  uint32_t addressLines = size > 1 ? static_cast<uint32_t>((std::bit_ceil(size) - 1)) : 0;
  uint32_t erasedPages = 0;
  uint32_t lastPage = UINT32_MAX;

  for (uint32_t address = 0; address < size; ++address) {
    if (covered[address] == 0) continue;
    ++report.ComparedBytes;
    const uint8_t read = chip[address];
    const uint8_t expected = file[address];
    if (read == expected) continue;
    ++report.DifferingBytes;
    ranges.Add(address);
    const auto wrong = static_cast<uint8_t>(read ^ expected);
    bits.AnyWrong |= wrong;
    bits.AlwaysWrong &= wrong;
    bits.FileOnes |= static_cast<uint8_t>(expected & ~read);
    bits.ChipOnes |= static_cast<uint8_t>(read & ~expected);
    if (addressLines != 0) addressLines = NarrowAddressLines(addressLines, address, read, file);
    if (page != 0 && address / page != lastPage) {
      lastPage = address / page;
      const uint32_t start = lastPage * page;
      if (AllErased(chip.subspan(start, std::min(page, size - start)))) ++erasedPages;
    }
  }
  ranges.Close();
  if (report.DifferingBytes == 0) return report;

  std::vector<DiagnosedCause>& causes = report.Causes;
  if (AllErased(chip)) {
    causes.push_back({DifferenceCause::kEmptyChip, 0, 0});
    return report;
  }
  const bool many = report.DifferingBytes >= kManyAddresses;
  bool lineFound = false;
  if (MirroredHalves(chip, file)) {
    causes.push_back({DifferenceCause::kMirroredHalves, static_cast<uint32_t>(std::countr_zero(chip.size() / 2)), 0});
    lineFound = true;
  } else if (many && addressLines != 0) {
    causes.push_back({DifferenceCause::kAddressLine, static_cast<uint32_t>(std::countr_zero(addressLines)), 0});
    lineFound = true;
  }
  if (erasedPages > 0) causes.push_back({DifferenceCause::kPagesNotTaken, 0, erasedPages});
  if (lineFound || erasedPages > 0) return report;
  if (many && std::has_single_bit(bits.AnyWrong) && bits.AnyWrong == bits.AlwaysWrong) {
    causes.push_back({DifferenceCause::kDataLine, static_cast<uint32_t>(std::countr_zero(bits.AnyWrong)),
                      report.DifferingBytes});
    return report;
  }
  if (const std::optional<DifferenceCause> direction = DirectionCause(bits, device.Method)) {
    causes.push_back({*direction, 0, 0});
  }
  return report;
}

std::string CauseText(const DiagnosedCause& cause, const DeviceRecord& device) {
  switch (cause.Cause) {
    case DifferenceCause::kEmptyChip:
      return "Der ganze Baustein liest 0xFF: leerer Baustein, oder kein Baustein im Sockel.";
    case DifferenceCause::kPagesNotTaken:
      return Formatted("%lu ganze Seiten (zu %lu Bytes) lesen 0xFF: die Seite wurde nicht übernommen "
                       "(Ladefenster verpasst, geteilte Seite, Schreibschutz an).",
                       static_cast<unsigned long>(cause.Count), static_cast<unsigned long>(device.Pagesize));
    case DifferenceCause::kNotErased:
      return "Nur Bits, die in der Datei 1 sind, lesen 0: der Baustein war nicht gelöscht.";
    case DifferenceCause::kBitsCannotBeSet:
      return "Nur Bits, die in der Datei 1 sind, lesen 0: Bits lassen sich nicht auf 1 setzen.";
    case DifferenceCause::kBitsNotProgrammed:
      return "Nur Bits, die in der Datei 0 sind, lesen 1: nicht programmiert (keine Programmierspannung).";
    case DifferenceCause::kBitsCannotBeCleared:
      return "Nur Bits, die in der Datei 0 sind, lesen 1: Bits lassen sich nicht auf 0 setzen (nicht geschrieben).";
    case DifferenceCause::kDataLine:
      return Formatted("Bit D%lu ist an %lu Adressen falsch: Datenleitung D%lu hängt oder ist offen.",
                       static_cast<unsigned long>(cause.Line), static_cast<unsigned long>(cause.Count),
                       static_cast<unsigned long>(cause.Line));
    case DifferenceCause::kAddressLine:
      return Formatted("Die Unterschiede wiederholen sich im Abstand 0x%lX: Adressleitung A%lu.",
                       1ul << cause.Line, static_cast<unsigned long>(cause.Line));
    case DifferenceCause::kMirroredHalves:
      return Formatted("Die zweite Hälfte des Bausteins wiederholt die erste: Adressleitung A%lu, "
                       "oder die falsche Bausteingröße gewählt.",
                       static_cast<unsigned long>(cause.Line));
  }
  return {};
}

std::string VerifyReportText(const VerifyReport& report, const DeviceRecord& device) {
  if (report.DifferingBytes == 0) return {};
  std::string text = Formatted("Unterschiede: %lu von %lu Bytes\n", static_cast<unsigned long>(report.DifferingBytes),
                               static_cast<unsigned long>(report.ComparedBytes));
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "-" + text.
  for (const AddressRange& range : report.Ranges) {
    text += "  ";
    text += AddressText(range.First);
    if (range.Last != range.First) {
      text += '-';
      text += AddressText(range.Last);
      text += Formatted(" (%lu Bytes)", static_cast<unsigned long>(range.Last - range.First) + 1);
    }
    text += '\n';
  }
  if (report.FurtherRanges > 0) {
    text += Formatted("  und %lu weitere Bereiche\n", static_cast<unsigned long>(report.FurtherRanges));
  }
  for (const DiagnosedCause& cause : report.Causes) {
    text += "Vermutliche Ursache: ";
    text += CauseText(cause, device);
    text += '\n';
  }
  return text;
}

}  // namespace zevode
