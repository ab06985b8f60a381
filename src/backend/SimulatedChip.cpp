#include "backend/SimulatedChip.h"

#include <algorithm>
#include <memory>

#include "session/Session.h"
#include "backend/ChipImageFile.h"
#include "backend/ChipLogFile.h"
#include "backend/SimulatorSettings.h"
#include "base/FileSystem.h"
#include "base/Format.h"
#include "base/PathParts.h"
#include "session/Notices.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"

namespace zevode {

namespace {

constexpr uint32_t kVoltageStep = 100;    // mV per VppCode step
constexpr uint32_t kSupplyStep = 50;      // mV per VccCode step
constexpr uint32_t kVppWindow = 500;      // the erase voltage's tolerance either side
constexpr uint32_t kOutputEnableLimit = 13500;
constexpr uint32_t kAtmelLoadWindow = 150;
constexpr uint32_t kWinbondLoadWindow = 200;
// The box's address registers carry 20 lines: a larger chip (valid by the
// library's rules up to 4 GB) is simulated by what the socket reaches.
constexpr uint32_t kLargestChip = uint32_t{1} << 20;
// High-voltage EPROMs program at 12 V (Winbond) to 12.75 V (most others),
// whatever their erase voltage; the library gives only the latter.
constexpr uint32_t kEpromProgramMin = 11500;
constexpr uint32_t kEpromProgramMax = 13000;

struct Unlock {
  uint32_t A;
  uint32_t B;
};

Unlock UnlockFor(int protEn) {
  switch (protEn) {
    case 1: return {0x555, 0x2AA};
    case 2: return {0x1555, 0xAAA};
    case 3: return {0x5555, 0x2AAA};
    default: return {0, 0};
  }
}

ChipFamily FamilyOf(ChipMethod method) {
  switch (method) {
    case ChipMethod::kEeprom:
    case ChipMethod::kVppEraseEeprom:
      return ChipFamily::kEeprom;
    case ChipMethod::kSectorFlash:
      return ChipFamily::kPageFlash;
    case ChipMethod::kHighVoltage:
      return ChipFamily::kHighVoltage;
  }
  return ChipFamily::kEeprom;
}

// Computed wide: in 32 bits the doubling wraps to 0 above 2^31 and never ends.
uint32_t PowerOfTwoAtMost(uint32_t value) {
  uint64_t power = 1;
  while (power * 2 <= value) power *= 2;
  return static_cast<uint32_t>(power);
}

// The pin-out that chips of this kind have. 28-pin EPROMs keep their
// programming voltage on pin 1, where the EEPROMs of 32 KB have A14; the
// 27C256 has A14 on pin 27, the EEPROMs' /WE; the 27C512 gives pin 1 to A15
// and shares OE with Vpp.
PinOut PinsFor(int package, uint32_t size, bool highVoltage) {
  if (package == 24) return PinOut::kEeprom24;
  if (package == 32) return PinOut::kJedec32;
  if (size > 32768) return PinOut::kEprom28;
  if (!highVoltage) return PinOut::kEeprom28;
  return size == 32768 ? PinOut::kEprom28Ce : PinOut::kEprom28Pgm;
}

// The 27C256 and 27C512 have no /PGM pin: a /CE pulse programs them.
PulseInput PulseFor(PinOut pins) {
  return pins == PinOut::kEprom28 || pins == PinOut::kEprom28Ce ? PulseInput::kChipEnable : PulseInput::kWriteEnable;
}

std::unique_ptr<ModelChip> MakeChip(Session& session, const ProgrammerBox& box, const ChipDatasheet& model) {
  const BoxConfig& config = box.Config();
  ChipOptions options;
  options.Fault = config.Fault;
  if (!config.Image.empty()) {
    std::string path = config.Image;
    if (!IsAbsolutePath(path)) path = SplitPath(session.settings.IniPath).DriveAndDirectory() + path;
    auto image = std::make_shared<ChipImageFile>(path);
    if (image->Refused()) MessageBoxBeep(session, Formatted(kSimulatorImageNotice, path.c_str()));
    options.Image = std::move(image);
  }
  if (!config.Log.empty()) {
    auto log = std::make_shared<ChipLogFile>(config.Log);
    if (log->Refused()) MessageBoxBeep(session, Formatted(kSimulatorLogNotice, config.Log.c_str()));
    options.Log = std::move(log);
  }
  return std::make_unique<ModelChip>(model, options);
}

}  // namespace

ChipDatasheet DatasheetFromDevice(const DeviceRecord& device) {
  ChipDatasheet model;
  model.Name = device.ChipName;
  const bool winbond = !device.ChipName.empty() && (device.ChipName.front() == 'W' || device.ChipName.front() == 'w');
  model.Family = FamilyOf(device.Method);
  model.Package = device.Package;
  model.Size = std::min(device.MemorySize, kLargestChip);
  model.Pins = PinsFor(device.Package, device.MemorySize, model.Family == ChipFamily::kHighVoltage);
  // A page is never larger than the chip.
  model.PageSize = PowerOfTwoAtMost(std::max(std::min(device.Pagesize, model.Size), uint32_t{1}));
  model.WriteTime = device.Programtime;
  model.LoadWindow = model.PageSize > 1 ? (winbond ? kWinbondLoadWindow : kAtmelLoadWindow) : 0;
  if (model.Family == ChipFamily::kPageFlash) {
    model.Unloaded = winbond ? UnloadedBytes::kErased : UnloadedBytes::kUndefined;
  }

  const Unlock unlock = UnlockFor(device.ProtEn);
  model.UnlockA = unlock.A;
  model.UnlockB = unlock.B;
  model.CanUnprotect = device.ProtDis != 0;
  model.FactoryProtected = model.Family == ChipFamily::kPageFlash && unlock.A != 0;

  const uint32_t vpp = device.VppCode * kVoltageStep;
  if (!ErasesWithProgrammingVoltage(device.Method)) {
    model.CommandEraseTime = device.Erasetime;
  } else if (device.Erasetime > 0) {
    model.EraseTime = device.Erasetime;
    model.EraseVppMin = vpp > kVppWindow ? vpp - kVppWindow : 0;
    model.EraseVppMax = vpp + kVppWindow;
  }
  model.VppLimit = vpp + kVppWindow > kOutputEnableLimit ? vpp + kVppWindow : kOutputEnableLimit;
  if (model.Family == ChipFamily::kHighVoltage) {
    model.Pulse = PulseFor(model.Pins);
    model.ProgramVppMin = kEpromProgramMin;
    model.ProgramVppMax = kEpromProgramMax;
  }

  const uint32_t vcc = device.VccCode * kSupplyStep;
  model.VccMin = vcc * 9 / 10;
  model.VccMax = vcc * 11 / 10;
  model.VccLimit = vcc * 5 / 4;

  // The identity comes from the datasheet model of that name, never from
  // the library, so that a wrong code in either shows.
  if (const ChipDatasheet* named = FindChipDatasheet(device.ChipName)) {
    model.IdEntry = named->IdEntry;
    model.IdMaker = named->IdMaker;
    model.IdDevice = named->IdDevice;
  }
  return model;
}

void PrepareSimulatedChip(Session& session, ProgrammerBox* box) {
  if (box == nullptr) return;
  const std::string& chipSetting = box->Config().Chip;
  if (const ChipDatasheet* named = chipSetting == "auto" ? nullptr : FindChipDatasheet(chipSetting)) {
    if (box->Chip() == nullptr) box->InsertChip(MakeChip(session, *box, *named));
    return;
  }
  const DeviceRecord& device = session.device;
  const bool usable = (device.Package == 24 || device.Package == 28 || device.Package == 32) && device.MemorySize > 0;
  if (!usable) {
    box->RemoveChip();
    return;
  }
  const ChipDatasheet wanted = DatasheetFromDevice(device);
  const auto* present = dynamic_cast<const ModelChip*>(box->Chip());
  if (present != nullptr && present->Datasheet() == wanted) return;
  box->InsertChip(MakeChip(session, *box, wanted));
}

}  // namespace zevode
