#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/ChipIdentity.h"

namespace zevode {

// The software identities of the chips that the library ships, keyed by
// name, so that every EEP_LIST.CSV loads unchanged. A chip not listed has
// none that this box can read.

// The known identity of the chip named name (exactly, ignoring case); Entry
// kNone when there is none.
ChipIdentity KnownIdentity(std::string_view name);

// The identity tag that a library line may carry in the text between its
// tenth ';' and its enable flag: "ID=1FD5" (maker, device; entered with AA,
// 55, 90) or "ID6=DAC1" (entered with the six bytes). None when text holds
// no tag, or one that is not of that form.
std::optional<ChipIdentity> IdentityTag(std::string_view text);

// The maker of a JEDEC code, empty when unknown.
std::string MakerName(uint8_t maker);

// The shipped chip that answers maker and device ("Atmel AT29C010A"), or
// the maker alone when only it is known; empty when neither is.
std::string IdentityOwner(uint8_t maker, uint8_t device);

// "1F D5": the two codes as the notices show them.
std::string IdentityCodes(uint8_t maker, uint8_t device);
// "1F D5 (Atmel AT29C010A)": the codes with whom they belong to, the codes
// alone when owner is empty.
std::string CodesOf(uint8_t maker, uint8_t device, const std::string& owner);

}  // namespace zevode
