#pragma once

#include <optional>

#include "platform/PortDriver.h"

namespace zevode {

// The version query and the driver's device, shared by the start-up's
// detection and the port instructions' grant.
std::optional<WindowsVersion> QueryWindowsVersion();
// Opens the giveio driver's device and closes it again; true when it opened
// (the process then has the port registers).
bool OpenGiveioDevice();

}  // namespace zevode
