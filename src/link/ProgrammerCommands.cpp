#include "link/ProgrammerCommands.h"

#include <array>

#include "session/Session.h"
#include "link/Exchange.h"
#include "link/Timing.h"

namespace zevode {

namespace {

// An address line that a chip below SizeBelow bytes does not have; the
// programmer holds it at 1, where the socket may wire something else to it.
struct HeldLine {
  uint32_t SizeBelow;
  uint8_t Mask;
};

// One bit of a programmer register, reached through its shadow.
struct RegisterBit {
  uint8_t ProgrammerLink::*Shadow;
  uint8_t Code;
  uint8_t Mask;
};

// How a package sits in the socket (all packages flush with its lower end).
struct PackageWiring {
  int Package;
  RegisterBit SupplySwitch;
  RegisterBit WriteEnable;
  std::array<HeldLine, 4> HeldHighLines;  // of register 2, in the order applied; Mask 0 ends
  // A chip of exactly this size has its address line 14 moved from bit 6
  // (the package's write-enable line) to bit 7; 0 when none.
  uint32_t Line14MovedAtSize;
};

constexpr std::array kPackages = {
    PackageWiring{24,
                  {&ProgrammerLink::Reg0Shadow, kCodeTopAddress, 0x40},
                  {&ProgrammerLink::Reg2Shadow, kCodeHighAddress, 0x08},
                  {{{2048, 0x04}, {1024, 0x02}, {0, 0}, {0, 0}}},
                  0},
    PackageWiring{28,
                  {&ProgrammerLink::Reg0Shadow, kCodeTopAddress, 0x80},
                  {&ProgrammerLink::Reg2Shadow, kCodeHighAddress, 0x40},
                  {{{32768, 0x80}, {16384, 0x20}, {8192, 0x10}, {4096, 0x08}}},
                  32768},
    PackageWiring{32,
                  {&ProgrammerLink::Reg8Shadow, kCodePower, kSupply32Bit},
                  {&ProgrammerLink::Reg0Shadow, kCodeTopAddress, 0x40},
                  {},
                  0},
};

// Address lines 16 to 19, the same for every package, in the order applied.
constexpr std::array kHeldTopLines = {HeldLine{524288, 0x08}, HeldLine{262144, 0x02}, HeldLine{131072, 0x01}};
constexpr uint32_t kTopLine18CopiedAtSize = 524288;  // bit 2 is copied into bit 3
constexpr uint8_t kTopAlwaysSet = 0x04;

constexpr uint32_t kLargest28PinWithWriteEnable = 32768;

constexpr std::array kUnlockPairs = {
    UnlockPair{0x555, 0x2AA},
    UnlockPair{0x1555, 0xAAA},
    UnlockPair{0x5555, 0x2AAA},
};

const PackageWiring* WiringOf(int package) {
  for (const PackageWiring& wiring : kPackages) {
    if (wiring.Package == package) return &wiring;
  }
  return nullptr;
}

// The chip's write-enable line, none when it has none. A 28-pin chip above
// 32 KB (a 27C512) has no write-enable pin: the package's write-enable line
// is its address line 14, which only the address may drive.
const RegisterBit* WriteEnableOf(int package, uint32_t memorySize) {
  const PackageWiring* wiring = WiringOf(package);
  if (wiring == nullptr) return nullptr;
  if (package == 28 && memorySize > kLargest28PinWithWriteEnable) return nullptr;
  return &wiring->WriteEnable;
}

void Send(Session& session, uint8_t code, uint8_t data) { ExchangeByte(session, code, data); }

void SetBit(Session& session, const RegisterBit& bit, bool set) {
  uint8_t& shadow = session.link.*bit.Shadow;
  shadow = static_cast<uint8_t>(set ? (shadow | bit.Mask) : (shadow & ~bit.Mask));
  Send(session, bit.Code, shadow);
}

void SetLineBit(Session& session, uint8_t mask, bool set) {
  SetBit(session, RegisterBit{&ProgrammerLink::Reg4Shadow, kCodeLines, mask}, set);
}

// Bits 0 to 5 of the power register are opened; the supply switch of
// 32-pin chips (bit 7) stays.
void OpenLowPowerBits(Session& session) {
  ProgrammerLink& link = session.link;
  link.Reg8Shadow &= 0xC0;
  Send(session, kCodePower, link.Reg8Shadow);
}

void CloseSupplySwitch(Session& session) {
  if (const PackageWiring* wiring = WiringOf(session.device.Package)) SetBit(session, wiring->SupplySwitch, true);
}

// Address 0 with both caches primed so that registers 6, 2 and 0 are sent.
// A 32-pin chip's write-enable line lies in register 0, which the power-down
// left at 0: it goes out inactive with the address, or the first chip enable
// would start a write cycle.
void ResetAddress(Session& session) {
  session.files.ChipAddress = 0;
  session.link.CachedAddressHigh = 1;
  session.link.CachedAddressTop = 1;
  if (const PackageWiring* wiring = WiringOf(session.device.Package);
      wiring != nullptr && wiring->WriteEnable.Code == kCodeTopAddress) {
    session.link.*wiring->WriteEnable.Shadow |= wiring->WriteEnable.Mask;
  }
}

void LinesInactive(Session& session) {
  ChipEnable(session, Line::kInactive);
  OutputEnable(session, Line::kInactive);
}

void ShiftLevel(Session& session, uint8_t level) {
  for (int bit = 7; bit >= 0; --bit) {
    SetLineBit(session, kShiftDataBit, ((level >> bit) & 1) != 0);
    SetLineBit(session, kShiftClockBit, true);
    SetLineBit(session, kShiftClockBit, false);
  }
}

}  // namespace

uint8_t MapHighAddress(int package, uint32_t memorySize, uint8_t high) {
  const PackageWiring* wiring = WiringOf(package);
  if (wiring == nullptr) return high;
  uint8_t mapped = high;
  for (const HeldLine& line : wiring->HeldHighLines) {
    if (line.Mask != 0 && memorySize < line.SizeBelow) mapped |= line.Mask;
  }
  if (wiring->Line14MovedAtSize != 0 && memorySize == wiring->Line14MovedAtSize) {
    mapped = static_cast<uint8_t>((mapped & 0x7F) | ((mapped & 0x40) << 1));
  }
  if (WriteEnableOf(package, memorySize) != nullptr && wiring->WriteEnable.Code == kCodeHighAddress) {
    mapped |= wiring->WriteEnable.Mask;  // inactive
  }
  return mapped;
}

uint8_t MapTopAddress(uint32_t memorySize, uint8_t top) {
  uint8_t mapped = top;
  if (memorySize == kTopLine18CopiedAtSize) mapped = static_cast<uint8_t>((mapped & ~0x08) | ((mapped & 0x04) << 1));
  for (const HeldLine& line : kHeldTopLines) {
    if (memorySize < line.SizeBelow) mapped |= line.Mask;
  }
  return static_cast<uint8_t>(mapped | kTopAlwaysSet);
}

void SetChipAddress(Session& session) {
  ProgrammerLink& link = session.link;
  const uint32_t address = session.files.ChipAddress;
  Send(session, kCodeLowAddress, static_cast<uint8_t>(address & 0xFF));

  const auto high = static_cast<uint8_t>((address >> 8) & 0xFF);
  if (high != link.CachedAddressHigh) {
    link.CachedAddressHigh = high;
    link.Reg2Shadow = MapHighAddress(session.device.Package, session.device.MemorySize, high);
    Send(session, kCodeHighAddress, link.Reg2Shadow);
  }

  const auto top = static_cast<uint8_t>((address >> 16) & 0x0F);
  if (top != link.CachedAddressTop) {
    link.CachedAddressTop = top;
    link.Reg0Shadow = static_cast<uint8_t>((link.Reg0Shadow & 0xF0) | MapTopAddress(session.device.MemorySize, top));
    Send(session, kCodeTopAddress, link.Reg0Shadow);
  }
}

void InvalidateAddressCache(Session& session) {
  const uint32_t address = session.files.ChipAddress;
  session.link.CachedAddressHigh = static_cast<uint8_t>(((address >> 8) & 0xFF) + 1);
  session.link.CachedAddressTop = static_cast<uint8_t>(((address >> 16) & 0x0F) + 1);
}

void ChipEnable(Session& session, Line state) { SetLineBit(session, kChipEnableBit, state == Line::kInactive); }

void OutputEnable(Session& session, Line state) { SetLineBit(session, kOutputEnableBit, state == Line::kInactive); }

void WriteEnableLow(Session& session) {
  const DeviceRecord& device = session.device;
  if (const RegisterBit* line = WriteEnableOf(device.Package, device.MemorySize)) SetBit(session, *line, false);
}

void WriteEnableHigh(Session& session) {
  const DeviceRecord& device = session.device;
  if (const RegisterBit* line = WriteEnableOf(device.Package, device.MemorySize)) SetBit(session, *line, true);
}

void SendVoltages(Session& session) {
  ShiftLevel(session, session.link.VccLevel);
  ShiftLevel(session, session.link.VppLevel);
  SetLineBit(session, kLoadStrobeBit, true);
  SetLineBit(session, kLoadStrobeBit, false);
  SetLineBit(session, kShiftDataBit, false);
}

void EnterIdle(Session& session) {
  ProgrammerLink& link = session.link;
  OpenLowPowerBits(session);
  session.files.ChipAddress = 0;
  link.Reg2Shadow = 0;
  Send(session, kCodeData, 0);
  Send(session, kCodeLowAddress, 0);
  Send(session, kCodeHighAddress, 0);
  link.Reg0Shadow = 0;
  Send(session, kCodeTopAddress, link.Reg0Shadow);
  link.VccLevel = 0;
  SendVoltages(session);
  link.Reg8Shadow &= static_cast<uint8_t>(~kSupply32Bit);
  Send(session, kCodePower, link.Reg8Shadow);
  link.VppLevel = 0;
  SendVoltages(session);
  link.Reg4Shadow = 0;
  Send(session, kCodeLines, link.Reg4Shadow);
  WaitMilliseconds(session, kSettleMilliseconds);
}

void PowerUp(Session& session) {
  OpenLowPowerBits(session);
  ResetAddress(session);
  session.link.VccLevel = session.device.VccCode;
  SendVoltages(session);
  WaitMilliseconds(session, kSettleMilliseconds);
  CloseSupplySwitch(session);
  WaitMilliseconds(session, kSettleMilliseconds);
  SetChipAddress(session);
  LinesInactive(session);
}

void PowerUpWithVpp(Session& session) {
  ProgrammerLink& link = session.link;
  ResetAddress(session);
  link.VccLevel = session.device.VccCode;
  SendVoltages(session);
  WaitMilliseconds(session, kSettleMilliseconds);
  CloseSupplySwitch(session);
  SetChipAddress(session);
  LinesInactive(session);
  WaitMilliseconds(session, kSettleMilliseconds);
  link.VppLevel = session.device.VppCode;
  SendVoltages(session);
  WaitMilliseconds(session, kSettleMilliseconds);
  link.Reg8Shadow |= kVppSwitchBit;
  Send(session, kCodePower, link.Reg8Shadow);
  WaitMilliseconds(session, kSettleMilliseconds);
}

void ProgrammingVoltageOff(Session& session) { OpenLowPowerBits(session); }

void PowerDown(Session& session) {
  ProgrammerLink& link = session.link;
  link.VppLevel = 0;
  SendVoltages(session);
  OpenLowPowerBits(session);
  link.Reg8Shadow &= static_cast<uint8_t>(~kSupply32Bit);
  Send(session, kCodePower, link.Reg8Shadow);
  link.Reg0Shadow = 0;
  link.Reg2Shadow = 0;
  Send(session, kCodeTopAddress, 0);
  Send(session, kCodeLowAddress, 0);
  Send(session, kCodeHighAddress, 0);
  Send(session, kCodeData, 0);
  link.VccLevel = 0;
  SendVoltages(session);
  link.Reg4Shadow = 0;
  Send(session, kCodeLines, link.Reg4Shadow);
  WaitMilliseconds(session, kSettleMilliseconds);
}

void StartReading(Session& session) {
  ChipEnable(session, Line::kActive);
  OutputEnable(session, Line::kActive);
}

uint8_t ReadByteAt(Session& session, uint32_t address) {
  session.files.ChipAddress = address;
  SetChipAddress(session);
  return ReadDataByte(session);
}

void EndReading(Session& session) {
  OutputEnable(session, Line::kInactive);
  ChipEnable(session, Line::kInactive);
}

void WriteByteInPage(Session& session, uint8_t byte) {
  SetChipAddress(session);
  Send(session, kCodeData, byte);
  WriteEnableLow(session);
  WriteEnableHigh(session);
}

void CommandWrite(Session& session, uint32_t address, uint8_t byte) {
  session.files.ChipAddress = address;
  SetChipAddress(session);
  Send(session, kCodeData, byte);
  ChipEnable(session, Line::kActive);
  WriteEnableLow(session);
  WriteEnableHigh(session);
  ChipEnable(session, Line::kInactive);
}

std::optional<UnlockPair> UnlockAddresses(int protEn) {
  if (protEn < 1 || protEn > static_cast<int>(kUnlockPairs.size())) return std::nullopt;
  return kUnlockPairs[static_cast<size_t>(protEn - 1)];
}

}  // namespace zevode
