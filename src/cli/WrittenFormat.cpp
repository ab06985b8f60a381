#include "cli/WrittenFormat.h"

#include <array>
#include <cctype>
#include <span>

#include "base/PathParts.h"
#include "cli/CommandLine.h"

namespace zevode {

namespace {

constexpr std::array kIntelDialects = {HexFormat::Intel8, HexFormat::Intel32};
constexpr std::array kMotorolaDialects = {HexFormat::MotorolaS1, HexFormat::MotorolaS2, HexFormat::MotorolaS3};
// Of the family, the format that DataFormat may name besides the ones chosen by size.
constexpr std::array kIntelFamily = {HexFormat::Intel8, HexFormat::Intel32, HexFormat::IntelMCS86};

// What an extension says: one format, or the dialects of a family (the
// first that holds the size), and the members of that family.
struct ExtensionRule {
  const char* Extension;  // lower case, with its dot
  std::span<const HexFormat> BySize;
  std::span<const HexFormat> Family;
};

constexpr std::array<HexFormat, 1> kBinary = {HexFormat::Binary};
constexpr std::array<HexFormat, 1> kS1 = {HexFormat::MotorolaS1};
constexpr std::array<HexFormat, 1> kS2 = {HexFormat::MotorolaS2};
constexpr std::array<HexFormat, 1> kS3 = {HexFormat::MotorolaS3};
constexpr std::array<HexFormat, 1> kMos = {HexFormat::MosTechnology};
constexpr std::array<HexFormat, 1> kTek = {HexFormat::Tektronix};

constexpr std::array kExtensions = {
    ExtensionRule{".bin", kBinary, kBinary},
    ExtensionRule{".rom", kBinary, kBinary},
    ExtensionRule{".img", kBinary, kBinary},
    ExtensionRule{".raw", kBinary, kBinary},
    ExtensionRule{".hex", kIntelDialects, kIntelFamily},
    ExtensionRule{".ihx", kIntelDialects, kIntelFamily},
    ExtensionRule{".ihex", kIntelDialects, kIntelFamily},
    ExtensionRule{".s19", kS1, kS1},
    ExtensionRule{".s28", kS2, kS2},
    ExtensionRule{".s37", kS3, kS3},
    ExtensionRule{".srec", kMotorolaDialects, kMotorolaDialects},
    ExtensionRule{".mot", kMotorolaDialects, kMotorolaDialects},
    ExtensionRule{".mos", kMos, kMos},
    ExtensionRule{".tek", kTek, kTek},
};

const ExtensionRule* RuleFor(const std::string& path) {
  std::string extension = SplitPath(path).Extension;
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const ExtensionRule& rule : kExtensions) {
    if (extension == rule.Extension) return &rule;
  }
  return nullptr;
}

bool Within(std::span<const HexFormat> formats, HexFormat format) {
  for (const HexFormat member : formats) {
    if (member == format) return true;
  }
  return false;
}

}  // namespace

HexFormat WrittenFormat(std::optional<HexFormat> given, const std::string& path, HexFormat stored, uint32_t size) {
  if (given) return *given;
  const ExtensionRule* rule = RuleFor(path);
  if (rule == nullptr) return stored;
  if (Within(rule->Family, stored) && FormatHolds(stored, size)) return stored;
  for (const HexFormat format : rule->BySize) {
    if (FormatHolds(format, size)) return format;
  }
  // Nothing of the family holds it: the widest, which the size rule refuses with its notice.
  return rule->BySize.back();
}

std::string FormatContradiction(std::optional<HexFormat> given, const std::string& path) {
  const ExtensionRule* rule = RuleFor(path);
  if (!given || rule == nullptr || Within(rule->Family, *given)) return {};
  std::string expected;
  for (size_t i = 0; i < rule->Family.size(); ++i) {
    expected += std::string(i == 0                         ? ""
                            : i + 1 == rule->Family.size() ? " oder "
                                                           : ", ") +
                FormatShortName(rule->Family[i]);
  }
  return "Warnung: '" + path + "' wird im Format " + FormatShortName(*given) + " geschrieben, die Endung '" +
         SplitPath(path).Extension + "' steht für " + expected + ".";
}

}  // namespace zevode
