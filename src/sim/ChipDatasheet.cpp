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

// A chip's software product identity.
ChipDatasheet WithId(ChipDatasheet model, IdSequence entry, uint8_t maker, uint8_t device) {
  model.IdEntry = entry;
  model.IdMaker = maker;
  model.IdDevice = device;
  return model;
}

// The makers' JEDEC codes.
constexpr uint8_t kAtmel = 0x1F;
constexpr uint8_t kSst = 0xBF;
constexpr uint8_t kWinbond = 0xDA;

// Atmel's sector flash answers AA, 55, 90; its codes from the datasheets'
// "Software Product Identification" sections.
ChipDatasheet AtmelFlash(const char* name, int package, PinOut pins, uint32_t size, uint32_t sector,
                         uint32_t eraseTime, uint8_t device) {
  return WithId(Flash(name, package, pins, size, sector, false, eraseTime), IdSequence::kThreeByte, kAtmel, device);
}

// SST's page-mode EEPROMs (SST29EE512/010/020): 128-byte pages whose
// unloaded bytes are erased, toggle bit and DATA polling, software ID entry
// AA, 55, 90 with maker code BF.
ChipDatasheet SstPageFlash(const char* name, uint32_t size, uint8_t device) {
  return WithId(Flash(name, 32, PinOut::kJedec32, size, 128, true, 20000), IdSequence::kThreeByte, kSst, device);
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

// The software identities (maker, device; entry), from the datasheets:
//   AT29C256 1F DC, AT29C512 1F 5D, AT29C010A 1F D5, AT29C020 1F DA,
//   AT29C040A 1F A4 (AA 55 90);  SST29EE512 BF 5D, SST29EE010 BF 07,
//   SST29EE020 BF 10 (AA 55 90);  W29C020 DA 45 (AA 55 90, or the six
//   bytes);  W29EE011 DA C1 (only AA 55 80 AA 55 60). Exit AA 55 F0 on all.
//   The 28C parts identify themselves only with 12 V on A9.
const std::array kModels = {
    Eeprom("AT28C16", 24, PinOut::kEeprom24, 2048, 1, 1000),
    MakeAt28C64(),
    MakeAt28C64B(),
    MakeAt28C256(),
    ToggleEeprom(WithSdp(Eeprom("AT28C010", 32, PinOut::kJedec32, 131072, 128, 10000))),
    ToggleEeprom(WithSdp(Eeprom("AT28C040", 32, PinOut::kJedec32, 524288, 256, 10000))),
    AtmelFlash("AT29C256", 28, PinOut::kEeprom28, 32768, 64, 10000, 0xDC),
    AtmelFlash("AT29C512", 32, PinOut::kJedec32, 65536, 128, 20000, 0x5D),
    AtmelFlash("AT29C010A", 32, PinOut::kJedec32, 131072, 128, 20000, 0xD5),
    AtmelFlash("AT29C020", 32, PinOut::kJedec32, 262144, 256, 20000, 0xDA),
    AtmelFlash("AT29C040A", 32, PinOut::kJedec32, 524288, 256, 20000, 0xA4),
    SstPageFlash("SST29EE512", 65536, 0x5D),
    SstPageFlash("SST29EE010", 131072, 0x07),
    SstPageFlash("SST29EE020", 262144, 0x10),
    WithId(Flash("W29EE011", 32, PinOut::kJedec32, 131072, 128, true, 50000), IdSequence::kSixByte, kWinbond, 0xC1),
    WithId(Flash("W29C020", 32, PinOut::kJedec32, 262144, 128, true, 50000), IdSequence::kEither, kWinbond, 0x45),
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
