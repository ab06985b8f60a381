#include "sim/SocketPins.h"

#include <array>

namespace zevode {

namespace {

// Chip pins of the address lines A0, A1, ... in each pin-out.
constexpr std::array<int, 11> kAddressPins24 = {8, 7, 6, 5, 4, 3, 2, 1, 23, 22, 19};
constexpr std::array<int, 15> kAddressPinsEeprom28 = {10, 9, 8, 7, 6, 5, 4, 3, 25, 24, 21, 23, 2, 26, 1};
constexpr std::array<int, 16> kAddressPinsEprom28 = {10, 9, 8, 7, 6, 5, 4, 3, 25, 24, 21, 23, 2, 26, 27, 1};
constexpr std::array<int, 15> kAddressPinsEprom28Ce = {10, 9, 8, 7, 6, 5, 4, 3, 25, 24, 21, 23, 2, 26, 27};
constexpr std::array<int, 14> kAddressPinsEprom28Pgm = {10, 9, 8, 7, 6, 5, 4, 3, 25, 24, 21, 23, 2, 26};
constexpr std::array<int, 19> kAddressPins32 = {12, 11, 10, 9, 8, 7, 6, 5, 27, 26, 23, 25, 4, 28, 29, 3, 2, 30, 1};

struct ControlPins {
  int ChipEnable;
  int OutputEnable;
  int WriteEnable;  // 0: none
  bool VppOnOutputEnable;
};

struct PinTable {
  const int* Address;
  int AddressCount;
  ControlPins Control;
};

template <size_t N>
constexpr PinTable Table(const std::array<int, N>& pins, ControlPins control) {
  return {pins.data(), static_cast<int>(N), control};
}

PinTable PinsOf(PinOut pins) {
  switch (pins) {
    case PinOut::kEeprom24:
      return Table(kAddressPins24, {18, 20, 21, true});
    case PinOut::kEeprom28:
      return Table(kAddressPinsEeprom28, {20, 22, 27, true});
    case PinOut::kEprom28:
      return Table(kAddressPinsEprom28, {20, 22, 0, true});
    case PinOut::kEprom28Ce:
      return Table(kAddressPinsEprom28Ce, {20, 22, 0, false});
    case PinOut::kEprom28Pgm:
      return Table(kAddressPinsEprom28Pgm, {20, 22, 27, false});
    case PinOut::kJedec32:
      return Table(kAddressPins32, {22, 24, 31, false});
  }
  return Table(kAddressPins32, {22, 24, 31, false});
}

bool Bit(uint8_t value, int bit) { return ((value >> bit) & 1) != 0; }

constexpr uint8_t kSwitch24 = 0x40;  // top register: Vcc to socket pin 28
constexpr uint8_t kSwitch28 = 0x80;  // top register: Vcc to socket pin 30
constexpr uint8_t kSwitch32 = 0x80;  // power register: Vcc to socket pin 32
constexpr uint8_t kVppSwitch = 0x10;  // power register
constexpr uint32_t kLogicHigh = 2000;  // a pin at or above this reads high

}  // namespace

int SocketPin(int package, int chipPin) { return chipPin + (32 - package) / 2; }

bool SocketPinHigh(const SocketLines& lines, int socketPin) {
  if (socketPin >= 5 && socketPin <= 12) return Bit(lines.LowRegister, 12 - socketPin);
  switch (socketPin) {
    case 1: return Bit(lines.TopRegister, 3);
    case 2: return Bit(lines.TopRegister, 0);
    case 3: return Bit(lines.HighRegister, 7);
    case 4: return Bit(lines.HighRegister, 4);
    case 22: return Bit(lines.LineRegister, 6);
    case 23: return Bit(lines.HighRegister, 2);
    case 24: return Bit(lines.LineRegister, 7);
    case 25: return Bit(lines.HighRegister, 3);
    case 26: return Bit(lines.HighRegister, 1);
    case 27: return Bit(lines.HighRegister, 0);
    case 28: return Bit(lines.HighRegister, 5);
    case 29: return Bit(lines.HighRegister, 6);
    case 30: return Bit(lines.TopRegister, 1);
    case 31: return Bit(lines.TopRegister, 6);
    default: return false;  // data, ground and supply pins
  }
}

namespace {

// The supply switches and the two voltages at the chip's pins.
void ReadSupplyPins(const SocketLines& lines, int package, ChipPins& pins) {
  const bool supplyUp = lines.VccMillivolts > 0;
  const bool on24 = (lines.TopRegister & kSwitch24) != 0;
  const bool on28 = (lines.TopRegister & kSwitch28) != 0;
  const bool on32 = (lines.PowerRegister & kSwitch32) != 0;
  if (package == 24) {
    pins.OwnSwitch = on24;
    pins.WrongSwitch = supplyUp && (on28 || on32);
  } else if (package == 28) {
    pins.OwnSwitch = on28;
    pins.WrongSwitch = supplyUp && (on24 || on32);
  } else {
    // Top bit 6 is this package's /WE line, not a supply.
    pins.OwnSwitch = on32;
    pins.WrongSwitch = supplyUp && on28;
  }
  pins.Vcc = pins.OwnSwitch ? lines.VccMillivolts : 0;
  pins.Vpp = (lines.PowerRegister & kVppSwitch) != 0 ? lines.VppMillivolts : 0;
}

}  // namespace

ChipPins ReadChipPins(const SocketLines& lines, const ChipDatasheet& model) {
  const PinTable table = PinsOf(model.Pins);
  const int package = model.Package;
  ChipPins pins;
  const int addressLines = AddressLines(model.Size) < table.AddressCount ? AddressLines(model.Size) : table.AddressCount;
  for (int line = 0; line < addressLines; ++line) {
    if (SocketPinHigh(lines, SocketPin(package, table.Address[line]))) pins.Address |= 1u << line;
  }
  ReadSupplyPins(lines, package, pins);

  const ControlPins& control = table.Control;
  pins.ChipEnableLow = !SocketPinHigh(lines, SocketPin(package, control.ChipEnable));
  const bool vppLiftsOe = control.VppOnOutputEnable && pins.Vpp >= kLogicHigh;
  pins.OutputEnableLow = !vppLiftsOe && !SocketPinHigh(lines, SocketPin(package, control.OutputEnable));
  pins.WriteEnableLow = control.WriteEnable != 0 && !SocketPinHigh(lines, SocketPin(package, control.WriteEnable));
  return pins;
}

namespace {

// The registers whose bits reach signal pins of the socket.
constexpr std::array<uint8_t SocketLines::*, 4> kPinRegisters = {
    &SocketLines::TopRegister, &SocketLines::HighRegister, &SocketLines::LineRegister, &SocketLines::LowRegister};

}  // namespace

SocketDecoder::SocketDecoder(const ChipDatasheet& model)
    : package_(model.Package), vppOnOutputEnable_(PinsOf(model.Pins).Control.VppOnOutputEnable) {
  const std::array<AddressTable*, 4> tables = {&top_, &high_, &line_, &low_};
  // With every register at 0 each control line is low; the one bit that
  // lifts it is the line's bit. No voltage stands, so OE is not lifted.
  const ChipPins allLow = ReadChipPins(SocketLines{}, model);
  chipEnable_.LowWithoutBit = allLow.ChipEnableLow;
  outputEnable_.LowWithoutBit = allLow.OutputEnableLow;
  writeEnable_.LowWithoutBit = allLow.WriteEnableLow;
  for (size_t index = 0; index < kPinRegisters.size(); ++index) {
    uint8_t SocketLines::*const reg = kPinRegisters[index];
    std::array<uint32_t, 8> bitAddress{};
    for (int bit = 0; bit < 8; ++bit) {
      SocketLines probe;
      probe.*reg = static_cast<uint8_t>(1u << bit);
      const ChipPins pins = ReadChipPins(probe, model);
      bitAddress[static_cast<size_t>(bit)] = pins.Address;
      const auto mask = static_cast<uint8_t>(1u << bit);
      if (allLow.ChipEnableLow && !pins.ChipEnableLow) chipEnable_ = {reg, mask, true};
      if (allLow.OutputEnableLow && !pins.OutputEnableLow) outputEnable_ = {reg, mask, true};
      if (allLow.WriteEnableLow && !pins.WriteEnableLow) writeEnable_ = {reg, mask, true};
    }
    AddressTable& table = *tables[index];
    for (uint32_t value = 0; value < 256; ++value) {
      for (size_t bit = 0; bit < 8; ++bit) {
        if ((value >> bit & 1u) != 0) table[value] |= bitAddress[bit];
      }
    }
  }
}

ChipPins SocketDecoder::Decode(const SocketLines& lines) const {
  ChipPins pins;
  pins.Address = top_[lines.TopRegister] | high_[lines.HighRegister] | line_[lines.LineRegister] |
                 low_[lines.LowRegister];
  ReadSupplyPins(lines, package_, pins);
  pins.ChipEnableLow = chipEnable_.Low(lines);
  const bool vppLiftsOe = vppOnOutputEnable_ && pins.Vpp >= kLogicHigh;
  pins.OutputEnableLow = !vppLiftsOe && outputEnable_.Low(lines);
  pins.WriteEnableLow = writeEnable_.Low(lines);
  return pins;
}

}  // namespace zevode
