#pragma once

#include <functional>
#include <string>

#include "base/StatusCode.h"
#include "ops/ChipIdentityRead.h"

namespace zevode {

struct DeviceRecord;
struct Session;

// "Kennung DA C1 gefunden (Winbond W29EE011),\nerwartet 1F D5 (Atmel AT29C010A)":
// what the chip answered, and what the chip selected should answer.
std::string IdentityMismatchText(const DeviceRecord& device, const IdentityReading& found);

inline constexpr const char* kIdentityQuestionEnd = ";\ntrotzdem brennen ?";
inline constexpr const char* kIdentityRefusalEnd = " !";

// What a front-end does when the chip answers another identity.
enum class OnMismatch {
  kAsk,     // the question, OK/Cancel: OK runs the operation, Cancel leaves the chip untouched
  kRefuse,  // the notice, and the operation does not run
};

// The identity check before an operation that writes the chip: when the
// selected chip has a known identity, it is read (ReadChipIdentity) and
// compared; the operation runs on a match, and for a chip without one. On a
// mismatch, as onMismatch says: kOk when the question was answered Cancel,
// kWrongChip when refused. kTimeOut when the link failed while reading.
StatusCode RunAfterIdentityCheck(Session& session, OnMismatch onMismatch,
                                 const std::function<StatusCode(Session&)>& operation);

}  // namespace zevode
