#include "cli/Commands.h"

#include <string>
#include <vector>

#include "base/Format.h"
#include "cli/ChipLookup.h"
#include "cli/ImageConvert.h"
#include "devices/DeviceCatalog.h"
#include "devices/DeviceData.h"
#include "ops/BlankCheck.h"
#include "ops/VerifyAgainstFile.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr const char* kNoManufacturers = "Keine Hersteller";
constexpr const char* kNoDevices = "Keine Bausteine";
constexpr const char* kProgrammerFound = "Brenner gefunden an Port 0x%X\n";

void Print(CliRun& run, const std::string& text) { (void)std::fwrite(text.data(), 1, text.size(), run.Out); }

}  // namespace

ExitStatus ListCommand(CliRun& run) {
  Session& session = run.session;
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  std::vector<CatalogManufacturer> catalogue;
  if (ReadDeviceCatalog(session, Reporting::kShowMessages, catalogue) != kOk) return ExitStatus::kFileError;

  if (!run.Line.Arguments.empty()) {
    const ManufacturerMatch match = FindManufacturer(catalogue, run.Line.Arguments.front());
    if (!match.ManufIndex) {
      MessageBoxBeep(session, match.Problem);
      return ExitStatus::kUsage;
    }
    const CatalogManufacturer& manufacturer = catalogue[static_cast<size_t>(*match.ManufIndex)];
    for (const std::string& chip : manufacturer.Chips) Print(run, chip + "\n");
    if (manufacturer.Chips.empty()) MessageBoxBeep(session, kNoDevices);
    return ExitStatus::kSuccess;
  }
  if (catalogue.empty()) MessageBoxBeep(session, kNoManufacturers);
  for (const CatalogManufacturer& manufacturer : catalogue) {
    Print(run, manufacturer.Name + "\n");
    for (const std::string& chip : manufacturer.Chips) Print(run, "  " + chip + "\n");
  }
  return ExitStatus::kSuccess;
}

ExitStatus InfoCommand(CliRun& run) {
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  if (const ExitStatus selected = SelectChip(run, run.Line.Arguments[0]); selected != ExitStatus::kSuccess) {
    return selected;
  }
  Print(run, DeviceDataText(run.session.device));
  return ExitStatus::kSuccess;
}

ExitStatus DetectCommand(CliRun& run) {
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  if (const ExitStatus connected = ConnectProgrammer(run); connected != ExitStatus::kSuccess) return connected;
  Print(run, Formatted(kProgrammerFound, run.session.settings.PortAdress));
  return ExitStatus::kSuccess;
}

ExitStatus BlankCommand(CliRun& run) {
  return RunChipCommand(run, run.Line.Arguments[0], "", ConsoleFeedback::RunBytes::kChipSize, BlankCheck);
}

ExitStatus VerifyCommand(CliRun& run) {
  return RunChipCommand(run, run.Line.Arguments[0], run.Line.Arguments[1], ConsoleFeedback::RunBytes::kFileBytes,
                        [](Session& session) { return VerifyAgainstFile(session, true); });
}

ExitStatus ConvertCommand(CliRun& run) {
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  Session& session = run.session;
  const HexFormat format = run.Line.Format.value_or(HexFormatFromSetting(session.settings.DataFormat));
  return ConvertFile(session, run.Line.Arguments[0], run.Line.Arguments[1], format, run.Line.Size);
}

}  // namespace zevode
