#include "cli/Commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/DisplayText.h"
#include "base/Format.h"
#include "cli/ChipLookup.h"
#include "cli/FileChecksum.h"
#include "cli/ImageConvert.h"
#include "cli/ProductionRun.h"
#include "cli/StandardStreams.h"
#include "cli/WrittenFormat.h"
#include "devices/DeviceCatalog.h"
#include "devices/DeviceData.h"
#include "devices/DeviceLibrary.h"
#include "devices/KnownIdentities.h"
#include "ops/BlankCheck.h"
#include "ops/ChipCommands.h"
#include "ops/ChipIdentityRead.h"
#include "ops/IdentityCheck.h"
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
constexpr const char* kNoIdentity = "%s hat keine Kennung, die dieses Programmiergerät lesen kann !";
constexpr const char* kSumFileNeedsSize = "sum: BAUSTEIN, oder --file DATEI mit --size N oder BAUSTEIN";
constexpr const char* kBeyondChip = "Adresse 0x%lX liegt hinter dem Baustein (%lu Bytes) !";
constexpr const char* kCannotErase = "Baustein %s hat keine Löschzeit (Erasetime 0)\nund kann nicht gelöscht werden !";

void Print(CliRun& run, const std::string& text) { (void)std::fwrite(text.data(), 1, text.size(), run.Out); }

// --format against the name of the file it writes: a warning, not a refusal.
void WarnOfContradiction(CliRun& run, const std::string& path) {
  const std::string warning = FormatContradiction(run.Line.Format, path);
  if (!warning.empty() && !run.Line.Quiet) PlainNotice(run.session, warning);
}

// The format in which read and convert write the file name, for an image of size bytes.
HexFormat FormatOfWrittenFile(const CliRun& run, const std::string& name, uint32_t size) {
  return WrittenFormat(run.Line.Format, name, HexFormatFromSetting(run.session.settings.DataFormat), size);
}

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

// For the log: the chip was read whole and held only 0xFF.
void NoteBlankChip(CliRun& run, bool blank) {
  if (run.Log != nullptr && blank) run.Facts.ChipCrc = BlankChipCrc(run.session.device.MemorySize);
}

// What a data file tells of the chip, for the log.
enum class ChipCrcRule {
  kUnknown,            // the chip was not compared with the file
  kWhereFileCoversIt,  // no differences: the chip holds the file where it has data
  kFileIsTheChip,      // the file was read from the whole chip
};

// For the log: the data file's CRC over the chip, and the chip's where the file tells it.
void NoteDataFile(CliRun& run, const std::string& path, ChipCrcRule rule) {
  const uint32_t chipSize = run.session.device.MemorySize;
  if (run.Log == nullptr || chipSize == 0) return;
  // The command has shown what was wrong with the file; the log only wants its figure.
  run.Console.SetSilent(true);
  const std::optional<FileChecksum> file = CheckDataFile(run.session, path, chipSize);
  run.Console.SetSilent(false);
  if (!file) return;
  run.Facts.FileCrc = file->Crc;
  if (rule == ChipCrcRule::kFileIsTheChip || (rule == ChipCrcRule::kWhereFileCoversIt && file->CoversChip)) {
    run.Facts.ChipCrc = file->Crc;
  }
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
  const ExitStatus status =
      RunConsoleChipCommand(run, run.Line.Arguments[0], "", ConsoleFeedback::RunBytes::kChipSize, BlankCheck);
  NoteBlankChip(run, status == ExitStatus::kSuccess);
  return status;
}

ExitStatus VerifyCommand(CliRun& run) {
  InputFile data;
  if (const ExitStatus opened = data.Open(run, run.Line.Arguments[1]); opened != ExitStatus::kSuccess) return opened;
  const ChipCheck announce = [&run](Session& session) { return AnnounceFileChecksum(run, session); };
  ExitStatus status = ExitStatus::kSuccess;
  if (!run.Line.Report) {
    status = RunConsoleChipCommand(run, run.Line.Arguments[0], data.Path(), ConsoleFeedback::RunBytes::kFileBytes,
                                   IdentityChecked([](Session& session) { return VerifyAgainstFile(session, true); }),
                                   announce);
  } else {
    VerifyReport report;
    status = RunConsoleChipCommand(
        run, run.Line.Arguments[0], data.Path(), ConsoleFeedback::RunBytes::kChipSize,
        IdentityChecked([&report](Session& session) { return VerifyToTheEnd(session, true, report); }), announce);
    Print(run, VerifyReportText(report, run.session.device));
  }
  NoteDataFile(run, data.Path(),
               status == ExitStatus::kSuccess ? ChipCrcRule::kWhereFileCoversIt : ChipCrcRule::kUnknown);
  return status;
}

ExitStatus ProgramCommand(CliRun& run) {
  if (run.Line.Repeat) return ProgramChipAfterChip(run);
  InputFile data;
  if (const ExitStatus opened = data.Open(run, run.Line.Arguments[1]); opened != ExitStatus::kSuccess) return opened;
  const ExitStatus status = RunConsoleChipCommand(run, run.Line.Arguments[0], data.Path(),
                                                  ConsoleFeedback::RunBytes::kFileBytes,
                                                  IdentityChecked(ProgramThenVerify),
                                                  [&run](Session& session) { return AnnounceFileChecksum(run, session); });
  const bool verified = status == ExitStatus::kSuccess && run.session.settings.Verify != 0;
  NoteDataFile(run, data.Path(), verified ? ChipCrcRule::kWhereFileCoversIt : ChipCrcRule::kUnknown);
  return status;
}

ExitStatus IdCommand(CliRun& run) {
  const ChipOperation readIdentity = [&run](Session& session) {
    const ChipIdentity& expected = session.device.Identity;
    const std::optional<IdentityReading> found = ReadChipIdentity(session, expected.Entry);
    if (!found) return kTimeOut;
    const bool matches = found->Maker == expected.Maker && found->Device == expected.Device;
    Print(run, "Kennung: " + CodesOf(found->Maker, found->Device, IdentityOwner(found->Maker, found->Device)) +
                   "\nErwartet für " + DisplayText(session.device.ChipName) + ": " +
                   CodesOf(expected.Maker, expected.Device, MakerName(expected.Maker)) +
                   (matches ? ", passt\n" : ", passt nicht\n"));
    return matches ? kOk : kWrongChip;
  };
  return RunConsoleChipCommand(run, run.Line.Arguments[0], "", ConsoleFeedback::RunBytes::kChipSize, readIdentity,
                               [](Session& session) {
                                 if (session.device.Identity.Entry != IdEntry::kNone) return ExitStatus::kSuccess;
                                 MessageBoxBeep(session, Formatted(kNoIdentity, session.device.ChipName.c_str()));
                                 return ExitStatus::kUsage;
                               });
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
  const ExitStatus status = RunConsoleChipCommand(
      run, run.Line.Arguments[0], "", ConsoleFeedback::RunBytes::kChipSize, IdentityChecked(eraseWithResult), [](Session& session) {
        if (session.device.EraseLoops > 0) return ExitStatus::kSuccess;
        MessageBoxBeep(session, Formatted(kCannotErase, session.device.ChipName.c_str()));
        return ExitStatus::kUsage;
      });
  NoteBlankChip(run, status == ExitStatus::kSuccess);
  return status;
}

ExitStatus ReadCommand(CliRun& run) {
  OutputFile target;
  if (const ExitStatus opened = target.Open(run, run.Line.Arguments[1]); opened != ExitStatus::kSuccess) return opened;
  const std::string& path = target.Path();
  WarnOfContradiction(run, run.Line.Arguments[1]);
  // The stored format is known once the settings are loaded, the size once the chip is.
  auto format = [&run](const Session& session) {
    return FormatOfWrittenFile(run, run.Line.Arguments[1], session.device.MemorySize);
  };
  const ExitStatus status = RunConsoleChipCommand(
      run, run.Line.Arguments[0], path, ConsoleFeedback::RunBytes::kChipSize,
      [&](Session& session) { return ReadChipToFile(session, path, format(session)); },
      [&](Session& session) {
        if (!TooBigForFormat(session.device.MemorySize, format(session))) return ExitStatus::kSuccess;
        MessageBoxBeep(session, TooBigForFormatNotice(session.device.MemorySize, format(session)));
        return ExitStatus::kUsage;
      });
  if (status == ExitStatus::kSuccess) {
    NoteDataFile(run, path, ChipCrcRule::kFileIsTheChip);
    // The saved file read back as a chip image: what was read, as it will be programmed.
    if (const std::optional<Checksum> checksum = DataFileChecksum(run.session)) {
      const std::string& named = run.Line.Arguments[1];
      const std::string shown = named == kStandardStream ? named : DisplayText(run.session.settings.LastFileName);
      run.Console.Summary(shown + ": " + ChecksumText(*checksum));
    }
  }
  NoteBlankChip(run, status == ExitStatus::kBlankChip);
  return target.Deliver(run, status);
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
  WarnOfContradiction(run, run.Line.Arguments[1]);
  InputFile source;
  if (const ExitStatus opened = source.Open(run, run.Line.Arguments[0]); opened != ExitStatus::kSuccess) return opened;
  OutputFile target;
  if (const ExitStatus opened = target.Open(run, run.Line.Arguments[1]); opened != ExitStatus::kSuccess) return opened;
  const FormatForSize format = [&run](uint32_t size) { return FormatOfWrittenFile(run, run.Line.Arguments[1], size); };
  return target.Deliver(run, ConvertFile(session, source.Path(), target.Path(), format, run.Line.Size));
}

}  // namespace cli

}  // namespace zevode
