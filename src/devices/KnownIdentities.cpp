#include "devices/KnownIdentities.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/Format.h"

namespace zevode {

namespace {

struct Maker {
  uint8_t Code;
  const char* Name;
};

constexpr std::array kMakers = {
    Maker{0x1F, "Atmel"},
    Maker{0xBF, "SST"},
    Maker{0xDA, "Winbond"},
};

struct KnownChip {
  const char* Name;
  ChipIdentity Identity;
};

// From the makers' datasheets (the software product-identification tables).
// The W29EE011 takes only the six-byte entry; the others take AA, 55, 90.
// Not listed: the 28C EEPROMs, the W27 EPROMs (their identity needs 12 V on
// A9, which this box cannot apply) and the chips without any.
constexpr std::array kKnownChips = {
    KnownChip{"AT29C256", {IdEntry::kThreeByte, 0x1F, 0xDC}},
    KnownChip{"AT29C512", {IdEntry::kThreeByte, 0x1F, 0x5D}},
    KnownChip{"AT29C010A", {IdEntry::kThreeByte, 0x1F, 0xD5}},
    KnownChip{"AT29C020", {IdEntry::kThreeByte, 0x1F, 0xDA}},
    KnownChip{"AT29C040A", {IdEntry::kThreeByte, 0x1F, 0xA4}},
    KnownChip{"SST29EE512", {IdEntry::kThreeByte, 0xBF, 0x5D}},
    KnownChip{"SST29EE010", {IdEntry::kThreeByte, 0xBF, 0x07}},
    KnownChip{"SST29EE020", {IdEntry::kThreeByte, 0xBF, 0x10}},
    KnownChip{"W29EE011", {IdEntry::kSixByte, 0xDA, 0xC1}},
    KnownChip{"W29C020", {IdEntry::kThreeByte, 0xDA, 0x45}},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::optional<uint8_t> HexByte(std::string_view digits) {
  uint8_t value = 0;
  for (const char c : digits) {
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) != 0
                          ? c - '0'
                          : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
    value = static_cast<uint8_t>(value * 16 + digit);
  }
  return value;
}

struct TagForm {
  std::string_view Prefix;
  IdEntry Entry;
};

constexpr std::array kTagForms = {TagForm{"ID6=", IdEntry::kSixByte}, TagForm{"ID=", IdEntry::kThreeByte}};

}  // namespace

ChipIdentity KnownIdentity(std::string_view name) {
  for (const KnownChip& chip : kKnownChips) {
    if (SameName(chip.Name, name)) return chip.Identity;
  }
  return {};
}

std::optional<ChipIdentity> IdentityTag(std::string_view text) {
  constexpr size_t kDigits = 4;
  for (const TagForm& form : kTagForms) {
    const size_t at = text.find(form.Prefix);
    if (at == std::string_view::npos) continue;
    // "ID=" is also the end of "ID6=": only a tag that starts a word counts.
    if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0) continue;
    const std::string_view digits = text.substr(at + form.Prefix.size(), kDigits);
    const std::string_view after = text.substr(std::min(text.size(), at + form.Prefix.size() + kDigits));
    if (digits.size() != kDigits || (!after.empty() && std::isxdigit(static_cast<unsigned char>(after[0])) != 0)) {
      return std::nullopt;
    }
    const std::optional<uint8_t> maker = HexByte(digits.substr(0, 2));
    const std::optional<uint8_t> device = HexByte(digits.substr(2, 2));
    if (!maker || !device) return std::nullopt;
    return ChipIdentity{form.Entry, *maker, *device};
  }
  return std::nullopt;
}

std::string MakerName(uint8_t maker) {
  for (const Maker& entry : kMakers) {
    if (entry.Code == maker) return entry.Name;
  }
  return {};
}

std::string IdentityOwner(uint8_t maker, uint8_t device) {
  std::string makerName = MakerName(maker);
  for (const KnownChip& chip : kKnownChips) {
    if (chip.Identity.Maker == maker && chip.Identity.Device == device) return makerName + " " + chip.Name;
  }
  return makerName;
}

std::string IdentityCodes(uint8_t maker, uint8_t device) { return Formatted("%02X %02X", maker, device); }

std::string CodesOf(uint8_t maker, uint8_t device, const std::string& owner) {
  const std::string codes = IdentityCodes(maker, device);
  return owner.empty() ? codes : codes + " (" + owner + ")";
}

}  // namespace zevode
