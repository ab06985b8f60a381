#include "cli/Commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/DisplayText.h"
#include "base/Format.h"
#include "cli/ChipLookup.h"
#include "cli/ImageConvert.h"
#include "devices/DeviceCatalog.h"
#include "devices/DeviceData.h"
#include "devices/DeviceLibrary.h"
#include "ops/BlankCheck.h"
#include "ops/ChipCommands.h"
#include "ops/ChipReadout.h"
#include "ops/Checksums.h"
#include "ops/HexDump.h"
#include "ops/ReadChipToFile.h"
#include "ops/VerifyAgainstFile.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr const char* kNoManufacturers = "Keine Hersteller";
constexpr const char* kNoDevices = "Keine Bausteine";
constexpr const char* kProgrammerFound = "Brenner gefunden an Port 0x%X\n";
constexpr const char* kSumFileNeedsSize = "sum: BAUSTEIN, oder --file DATEI mit --size N oder BAUSTEIN";
constexpr const char* kBeyondChip = "Adresse 0x%lX liegt hinter dem Baustein (%lu Bytes) !";
constexpr const char* kCannotErase = "Baustein %s hat keine Löschzeit (Erasetime 0)\nund kann nicht gelöscht werden !";

void Print(CliRun& run, const std::string& text) { (void)std::fwrite(text.data(), 1, text.size(), run.Out); }

// The device list of one manufacturer, filled as the window fills it.
ExitStatus ListManufacturer(CliRun& run, const std::vector<CatalogManufacturer>& catalogue, const std::string& name) {
  Session& session = run.session;
  const ManufacturerMatch match = FindManufacturer(catalogue, name);
  if (!match.ManufIndex) {
    MessageBoxBeep(session, match.Problem);
    return ExitStatus::kUsage;
  }
  DeviceLibrary library(session);
  if (library.Open() != kOk || library.SeekManufacturer(*match.ManufIndex) != kOk) return ExitStatus::kFileError;
  int count = 0;
  for (StatusCode result = library.NextDevice(); result != kNoFurtherEntry; result = library.NextDevice()) {
    if (result != kOk) continue;  // too few fields, or refused with its message
    Print(run, DisplayText(session.device.ChipName) + "\n");
    ++count;
  }
  if (count == 0) MessageBoxBeep(session, kNoDevices);
  return ExitStatus::kSuccess;
}

// The admission check of the commands that work from a data file: its
// checksums join the summary of the question. A file that cannot be read
// is left to the operation, which says why.
ExitStatus AnnounceFileChecksum(CliRun& run, Session& session) {
  run.Console.SetSilent(true);
  const std::optional<Checksum> checksum = DataFileChecksum(session);
  run.Console.SetSilent(false);
  if (checksum) run.Console.SetSummaryTail(", " + ChecksumText(*checksum));
  return ExitStatus::kSuccess;
}

// The whole chip read into contents by the shared frame.
ExitStatus ReadChipContents(CliRun& run, std::vector<uint8_t>& contents, const ChipCheck& check = nullptr) {
  return RunConsoleChipCommand(
      run, run.Line.Arguments[0], "", ConsoleFeedback::RunBytes::kChipSize,
      [&contents](Session& session) { return ReadChipIntoMemory(session, contents); }, check);
}

// sum --file FILE with --size N or a chip: the image's size.
ExitStatus SumOfFile(CliRun& run) {
  Session& session = run.session;
  const CommandLine& line = run.Line;
  if (line.Arguments.empty() == !line.Size) {
    MessageBoxBeep(session, kSumFileNeedsSize);
    return ExitStatus::kUsage;
  }
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  if (line.Size) {
    session.device.MemorySize = *line.Size;
  } else if (const ExitStatus selected = SelectChip(run, line.Arguments[0]); selected != ExitStatus::kSuccess) {
    return selected;
  }
  UseDataFile(session, line.File);
  const std::optional<Checksum> checksum = DataFileChecksum(session);
  if (!checksum) return ExitStatus::kFileError;
  Print(run, ChecksumText(*checksum) + "\n");
  return ExitStatus::kSuccess;
}

}  // namespace

namespace cli {

ExitStatus ListCommand(CliRun& run) {
  Session& session = run.session;
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  std::vector<CatalogManufacturer> catalogue;
  // One manufacturer's list shows only its own invalid lines, as the window's does.
  const Reporting reporting = run.Line.Arguments.empty() ? Reporting::kShowMessages : Reporting::kSilent;
  if (ReadDeviceCatalog(session, reporting, catalogue) != kOk) return ExitStatus::kFileError;

  if (!run.Line.Arguments.empty()) return ListManufacturer(run, catalogue, run.Line.Arguments.front());
  if (catalogue.empty()) MessageBoxBeep(session, kNoManufacturers);
  for (const CatalogManufacturer& manufacturer : catalogue) {
    Print(run, DisplayText(manufacturer.Name) + "\n");
    for (const std::string& chip : manufacturer.Chips) Print(run, "  " + DisplayText(chip) + "\n");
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
  return RunConsoleChipCommand(run, run.Line.Arguments[0], "", ConsoleFeedback::RunBytes::kChipSize, BlankCheck);
}

ExitStatus VerifyCommand(CliRun& run) {
  const ChipCheck announce = [&run](Session& session) { return AnnounceFileChecksum(run, session); };
  if (!run.Line.Report) {
    return RunConsoleChipCommand(run, run.Line.Arguments[0], run.Line.Arguments[1],
                                 ConsoleFeedback::RunBytes::kFileBytes,
                                 [](Session& session) { return VerifyAgainstFile(session, true); }, announce);
  }
  VerifyReport report;
  const ExitStatus status = RunConsoleChipCommand(
      run, run.Line.Arguments[0], run.Line.Arguments[1], ConsoleFeedback::RunBytes::kChipSize,
      [&report](Session& session) { return VerifyToTheEnd(session, true, report); }, announce);
  Print(run, VerifyReportText(report, run.session.device));
  return status;
}

ExitStatus ProgramCommand(CliRun& run) {
  return RunConsoleChipCommand(run, run.Line.Arguments[0], run.Line.Arguments[1],
                               ConsoleFeedback::RunBytes::kFileBytes, ProgramThenVerify,
                               [&run](Session& session) { return AnnounceFileChecksum(run, session); });
}

ExitStatus EraseCommand(CliRun& run) {
  const ChipOperation eraseWithResult = [&run](Session& session) {
    const StatusCode result = EraseAfterHeader(session);
    // Cancel in the header box also returns kOk: then nothing was erased.
    if (result == kOk && !session.link.LinkFailed && !run.Console.Declined()) {
      MessageBoxBeep(session, kChipErasedNotice);
    }
    return result;
  };
  return RunConsoleChipCommand(run, run.Line.Arguments[0], "", ConsoleFeedback::RunBytes::kChipSize,
                               eraseWithResult, [](Session& session) {
                                 if (session.device.EraseLoops > 0) return ExitStatus::kSuccess;
                                 MessageBoxBeep(session, Formatted(kCannotErase, session.device.ChipName.c_str()));
                                 return ExitStatus::kUsage;
                               });
}

ExitStatus ReadCommand(CliRun& run) {
  const std::string& path = run.Line.Arguments[1];
  // The stored format is known once the settings are loaded.
  auto format = [&run](const Session& session) {
    return run.Line.Format.value_or(HexFormatFromSetting(session.settings.DataFormat));
  };
  const ExitStatus status = RunConsoleChipCommand(
      run, run.Line.Arguments[0], path, ConsoleFeedback::RunBytes::kChipSize,
      [&](Session& session) { return ReadChipToFile(session, path, format(session)); },
      [&](Session& session) {
        if (!TooBigForFormat(session.device.MemorySize, format(session))) return ExitStatus::kSuccess;
        MessageBoxBeep(session, TooBigForFormatNotice(session.device.MemorySize, format(session)));
        return ExitStatus::kUsage;
      });
  if (status != ExitStatus::kSuccess) return status;
  // The saved file read back as a chip image: what was read, as it will be programmed.
  if (const std::optional<Checksum> checksum = DataFileChecksum(run.session)) {
    run.Console.Summary(DisplayText(run.session.settings.LastFileName) + ": " + ChecksumText(*checksum));
  }
  return status;
}

ExitStatus SumCommand(CliRun& run) {
  if (!run.Line.File.empty()) return SumOfFile(run);
  if (run.Line.Arguments.empty() || run.Line.Size) {
    MessageBoxBeep(run.session, kSumFileNeedsSize);
    return ExitStatus::kUsage;
  }
  std::vector<uint8_t> contents;
  const ExitStatus status = ReadChipContents(run, contents);
  if (status == ExitStatus::kSuccess) Print(run, ChecksumText(ChecksumOf(contents)) + "\n");
  return status;
}

ExitStatus DumpCommand(CliRun& run) {
  const CommandLine& line = run.Line;
  const uint32_t from = line.From.value_or(0);
  std::vector<uint8_t> contents;
  const ExitStatus status = ReadChipContents(run, contents, [from](Session& session) {
    if (from < session.device.MemorySize) return ExitStatus::kSuccess;
    MessageBoxBeep(session, Formatted(kBeyondChip, static_cast<unsigned long>(from),
                                      static_cast<unsigned long>(session.device.MemorySize)));
    return ExitStatus::kUsage;
  });
  if (status == ExitStatus::kSuccess) Print(run, HexDumpText(contents, from, line.Length.value_or(UINT32_MAX)));
  return status;
}

ExitStatus ConvertCommand(CliRun& run) {
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  Session& session = run.session;
  const HexFormat format = run.Line.Format.value_or(HexFormatFromSetting(session.settings.DataFormat));
  return ConvertFile(session, run.Line.Arguments[0], run.Line.Arguments[1], format, run.Line.Size);
}

}  // namespace cli

}  // namespace zevode
