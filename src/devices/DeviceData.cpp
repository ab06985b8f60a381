#include "devices/DeviceData.h"

#include "base/DisplayText.h"
#include "base/Format.h"
#include "devices/KnownIdentities.h"

namespace zevode {

namespace {

// The identity that the chip should answer, with its maker when known; no
// line for a chip without one.
std::string IdentityLine(const ChipIdentity& identity) {
  if (identity.Entry == IdEntry::kNone) return {};
  return "Kennung: " + CodesOf(identity.Maker, identity.Device, MakerName(identity.Maker)) + "\n";
}

}  // namespace

std::string DeviceDataText(const DeviceRecord& d) {
  return Formatted("*** %s ***\n\nPackage: DIP%d\nVccCode: 0x%02X => %ld mV\nVppCode: 0x%02X => %ld mV\n"
                   "Programtime: %ld us\nErasetime: %ld us\nMemorySize: %ld (0x%lX) Byte\n"
                   "Pagesize: %ld (0x%lX) Byte\nProtection: %d, %d\n",
                   DisplayText(d.ChipName).c_str(), d.Package, d.VccCode, static_cast<long>(d.VccMillivolts), d.VppCode,
                   static_cast<long>(d.VppMillivolts), static_cast<long>(d.Programtime),
                   static_cast<long>(d.Erasetime), static_cast<long>(d.MemorySize),
                   static_cast<unsigned long>(d.MemorySize), static_cast<long>(d.Pagesize),
                   static_cast<unsigned long>(d.Pagesize), d.ProtEn, d.ProtDis) +
         IdentityLine(d.Identity);
}

}  // namespace zevode
