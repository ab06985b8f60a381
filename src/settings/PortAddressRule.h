#pragma once

#include <cstdint>

namespace zevode {

struct Session;

// Whether Load settings accepts a port address from the settings file.
bool PortAddressAccepted(const Session& session, uint32_t address);

}  // namespace zevode
