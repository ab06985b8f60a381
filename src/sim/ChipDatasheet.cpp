#include "sim/ChipDatasheet.h"

#include <array>
#include <cctype>

namespace zevode {

namespace {

constexpr uint32_t kJedecA = 0x5555;
constexpr uint32_t kJedecB = 0x2AAA;
constexpr uint32_t kAtmelLoadWindow = 150;
constexpr uint32_t kWinbondLoadWindow = 200;

ChipDatasheet Eeprom(const char* name, int package, PinOut pins, uint32_t size, uint32_t page, uint32_t writeTime) {
  ChipDatasheet model;
  model.Name = name;
  model.Family = ChipFamily::kEeprom;
  model.Package = package;
  model.Pins = pins;
  model.Size = size;
  model.PageSize = page;
  model.WriteTime = writeTime;
  model.LoadWindow = page > 1 ? kAtmelLoadWindow : 0;
  return model;
}

ChipDatasheet WithSdp(ChipDatasheet model) {
  model.UnlockA = kJedecA;
  model.UnlockB = kJedecB;
  return model;
}

ChipDatasheet Flash(const char* name, int package, PinOut pins, uint32_t size, uint32_t sector, bool winbond,
                uint32_t eraseTime) {
  ChipDatasheet model = WithSdp(Eeprom(name, package, pins, size, sector, 10000));
  model.Family = ChipFamily::kPageFlash;
  model.LoadWindow = winbond ? kWinbondLoadWindow : kAtmelLoadWindow;
  model.Unloaded = winbond ? UnloadedBytes::kErased : UnloadedBytes::kUndefined;
  model.FactoryProtected = true;
  model.CommandEraseTime = eraseTime;
  if (winbond) {
    model.ToggleBit = true;
    model.VccLimit = 7000;
  }
  return model;
}

ChipDatasheet MakeAt28C64() {
  // Byte writes; the chip clear holds /WE low for 10 ms with /OE at 12 V.
  ChipDatasheet model = Eeprom("AT28C64", 28, PinOut::kEeprom28, 8192, 1, 1000);
  model.EraseTime = 10000;
  model.EraseVppMin = 11500;
  model.EraseVppMax = 12500;
  return model;
}

ChipDatasheet MakeAt28C64B() {
  ChipDatasheet model = WithSdp(Eeprom("AT28C64B", 28, PinOut::kEeprom28, 8192, 64, 10000));
  model.ToggleBit = true;
  return model;
}

ChipDatasheet MakeAt28C256() {
  ChipDatasheet model = WithSdp(Eeprom("AT28C256", 28, PinOut::kEeprom28, 32768, 64, 10000));
  model.CommandEraseTime = 20000;
  return model;
}

ChipDatasheet ToggleEeprom(ChipDatasheet model) {
  model.ToggleBit = true;
  return model;
}

ChipDatasheet MakeW27C512() {
  // OE/Vpp on pin 22: 12 V for programming with a 100 us /CE pulse, 14 V for
  // the erase with /CE held low for 100 ms.
  ChipDatasheet model = Eeprom("W27C512", 28, PinOut::kEprom28, 65536, 1, 100);
  model.Family = ChipFamily::kHighVoltage;
  model.Pulse = PulseInput::kChipEnable;
  model.EraseTime = 100000;
  model.EraseVppMin = 13500;
  model.EraseVppMax = 14500;
  model.ProgramVppMin = 11500;
  model.ProgramVppMax = 12500;
  model.VppLimit = 14500;
  model.VccLimit = 7000;
  return model;
}

const std::array kModels = {
    Eeprom("AT28C16", 24, PinOut::kEeprom24, 2048, 1, 1000),
    MakeAt28C64(),
    MakeAt28C64B(),
    MakeAt28C256(),
    ToggleEeprom(WithSdp(Eeprom("AT28C010", 32, PinOut::kJedec32, 131072, 128, 10000))),
    ToggleEeprom(WithSdp(Eeprom("AT28C040", 32, PinOut::kJedec32, 524288, 256, 10000))),
    Flash("AT29C256", 28, PinOut::kEeprom28, 32768, 64, false, 10000),
    Flash("AT29C010A", 32, PinOut::kJedec32, 131072, 128, false, 20000),
    Flash("AT29C040A", 32, PinOut::kJedec32, 524288, 256, false, 20000),
    Flash("W29EE011", 32, PinOut::kJedec32, 131072, 128, true, 50000),
    Flash("W29C020", 32, PinOut::kJedec32, 262144, 128, true, 50000),
    MakeW27C512(),
};

std::string Upper(const std::string& text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

std::span<const ChipDatasheet> ChipDatasheets() { return kModels; }

const ChipDatasheet* FindChipDatasheet(const std::string& name) {
  std::string wanted = Upper(name);
  const size_t dash = wanted.find('-');
  if (dash != std::string::npos) wanted.resize(dash);
  for (const ChipDatasheet& model : kModels) {
    if (Upper(model.Name) == wanted) return &model;
  }
  return nullptr;
}

int AddressLines(uint32_t size) {
  int lines = 0;
  while (lines < 20 && (1u << lines) < size) ++lines;
  return lines;
}

}  // namespace zevode
