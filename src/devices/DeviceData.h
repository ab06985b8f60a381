#pragma once

#include <string>

#include "session/DeviceRecord.h"

namespace zevode {

// The "Daten" text: a chip's parameters as the library gives them (the
// times in microseconds, not the tick counts), its name shown as UTF-8, and
// the software identity it should answer when it has one.
std::string DeviceDataText(const DeviceRecord& device);

}  // namespace zevode
