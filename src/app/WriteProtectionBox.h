#pragma once

namespace zevode {

struct WindowSession;

// "Schreibschutz" is usable only for a chip with write protection: the item
// value (ProtEn) of the device-list entry at DeviceIndex.
void UpdateWriteProtectionBox(WindowSession& session);

}  // namespace zevode
