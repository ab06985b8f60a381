#include "ops/VerifyAgainstFile.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Format.h"
#include "files/DataFile.h"
#include "files/FileErrors.h"
#include "files/HexFormat.h"
#include "files/HexReader.h"
#include "files/SourceSize.h"
#include "link/ChipActions.h"
#include "link/LinkCommandScope.h"
#include "ops/ChipReadout.h"
#include "ops/FileImage.h"
#include "ops/HeaderBox.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

std::string HeaderText(const Session& session, HexFormat format) {
  const FileState& files = session.files;
  return HeaderBoxText(session.device.ChipName,
                       std::string("EEPROM prüfen ") + FormatLabel(FindHexFormat(format), HeaderOperation::kVerify),
                       ByteCountLine(static_cast<uint32_t>(files.ByteCount)) + HighestAddressLine(files.HighestAddress));
}

std::string DifferenceText(const FileState& files, uint8_t expected, uint8_t read) {
  return Formatted("Verifyfehler an Adresse 0x%08lX\nHEX-Zeile %08lu\nByte 0x%02X\nGelesen 0x%02X",
                   static_cast<unsigned long>(files.ChipAddress), static_cast<unsigned long>(files.LineNumber),
                   expected, read);
}

// Idle, the header box when asked for, "Abbrechen" usable, the status line,
// power up. The result when the run ends before comparing; none when it goes on.
std::optional<StatusCode> StartComparing(Session& session, HexFormat format, bool showHeader) {
  EnterIdle(session);
  // A programmer that did not answer while going idle has been reported; the
  // header would only ask for a chip that cannot be read.
  if (session.link.LinkFailed) return kTimeOut;
  if (showHeader && MessageBoxBeep(session, HeaderText(session, format), Buttons::kOkCancel) == Answer::kCancel) {
    return kOk;
  }
  session.feedback.AllowCancel(true);
  SetStatus(session, kVerifyStatus);
  PowerUp(session);
  return std::nullopt;
}

// Powers down and clears the bar. A dead link turns any outcome into
// kTimeOut: what was compared after it came from stale answers.
StatusCode StopComparing(Session& session, StatusCode result) {
  PowerDown(session);
  SetProgressPosition(session, 0);
  return session.link.LinkFailed ? kTimeOut : result;
}

// How a comparison with a box per difference ended.
struct Comparison {
  bool Agreed = false;    // the whole file was compared and the chip holds it
  bool ToTheEnd = false;  // "Alle" was chosen in a difference box
};

StatusCode VerifyBinary(Session& session, bool showHeader, Comparison& comparison) {
  FileState& files = session.files;
  SetProgressRange(session, files.ByteCount);
  if (const std::optional<StatusCode> early = StartComparing(session, HexFormat::Binary, showHeader)) return *early;

  // A binary file has no lines: the box shows 0 there, never the number that
  // an earlier HEX run left. The address is also the byte's offset in the file.
  files.LineNumber = 0;
  files.ChipAddress = 0;
  constexpr uint32_t kBlock = FileState::kBlockSize;
  int64_t blocks = files.ByteCount / kBlock + (files.ByteCount % kBlock != 0 ? 1 : 0);
  const uint32_t end = files.ByteCount;
  StatusCode result = kOk;
  do {
    result = ReadBlock(session, kBlock);
    if (result == kOk) {
      ClipBlockToSpan(files, end);
      result = CompareBlock(session, files.ChipAddress, files.BlockFill, comparison.ToTheEnd);
    }
    if (result == kOk) {
      --blocks;
      if (files.BlockFill != kBlock) blocks = 0;
    }
  } while (blocks > 0 && result == kOk);

  result = StopComparing(session, result);
  comparison.Agreed = result == kOk;
  return result;
}

StatusCode VerifyHex(Session& session, HexFormat format, bool showHeader, Comparison& comparison) {
  FileState& files = session.files;
  SetProgressRange(session, files.ByteCount);
  if (const std::optional<StatusCode> early = StartComparing(session, format, showHeader)) return *early;

  files.ChipAddress = 0;
  StartHexPass(session);
  bool beyondChip = false;
  StatusCode result = kOk;
  do {
    result = ReadHexRecord(session, format);
    if (result != kOk) continue;
    // The counting pass found the file within the chip; a file rewritten
    // since then must not have its records compared at wrapped addresses.
    if (files.HighestAddress >= session.device.MemorySize) {
      beyondChip = true;
      result = kFileError;
      break;
    }
    result = CompareBlock(session, files.ChipAddress, files.BlockFill, comparison.ToTheEnd);
  } while (result == kOk || result == kRecordWithoutData);

  result = StopComparing(session, result);
  switch (result) {
    case kEndOfHexData:
      comparison.Agreed = true;
      return kOk;
    case kFileError:
      MessageBoxBeep(session, beyondChip ? kTooMuchDataMessage : kHexReadFailedMessage);
      return kFileError;
    default:
      return result;
  }
}

// After "Alle": the whole chip compared once more without boxes, and the
// report in a box of its own.
StatusCode ReportToTheEnd(Session& session) {
  VerifyReport report;
  const StatusCode result = VerifyToTheEnd(session, false, report);
  if (report.DifferingBytes != 0) {
    std::string text = VerifyReportText(report, session.device);
    text.pop_back();  // a box needs no line end after its last line
    MessageBoxBeep(session, text);
  }
  return result;
}

}  // namespace

StatusCode CompareBlock(Session& session, uint32_t start, uint32_t count, bool& toTheEnd) {
  FileState& files = session.files;
  const Buttons buttons = session.feedback.OffersGoingOnToTheEnd() ? Buttons::kRetryAllCancel : Buttons::kRetryCancel;
  files.ChipAddress = start;
  StartReading(session);
  ReleaseDataLines(session);
  RestartAddressing(session);

  std::optional<Answer> answer;
  for (uint32_t i = 0; i < count; ++i) {
    if (session.link.LinkFailed) break;
    const uint8_t read = ReadByteAt(session, files.ChipAddress);
    if (session.link.LinkFailed) break;  // the value is what an earlier answer left
    if (read != files.BlockBuffer[i]) {
      answer = MessageBoxBeep(session, DifferenceText(files, files.BlockBuffer[i], read), buttons);
    }
    ++files.ChipAddress;
    ProgressStep(session);
    if (answer == Answer::kCancel || answer == Answer::kAll || session.CancelRequested != 0) break;
  }
  EndReading(session);
  toTheEnd = answer == Answer::kAll;

  if (session.link.LinkFailed) return kTimeOut;
  if (answer) return kVerifyDiffers;
  if (session.CancelRequested != 0) {
    MessageBoxBeep(session, kVerifyCancelled);
    return kVerifyDiffers;
  }
  return kOk;
}

StatusCode VerifyAgainstFile(Session& session, bool showHeader) {
  LinkCommandScope command(session.link);
  // A link that died earlier in this command (the programming before) has
  // been reported and its power-down attempted; nothing read now could be trusted.
  if (session.link.LinkFailed) return kTimeOut;

  const HexFormat format = DetectFormat(session);
  if (format == kNoFormat) return kFileError;
  FileState& files = session.files;
  files.InputFile = OpenStream(session.settings.LastFilePath, format == HexFormat::Binary ? "rb" : "r");
  if (!files.InputFile) {
    const int error = errno;
    ShowDataFileError(session, error);
    return kFileError;
  }

  StatusCode result = kFileError;
  Comparison comparison;
  if (format == HexFormat::Binary) {
    if (MeasureBinaryFile(session) == kOk) result = VerifyBinary(session, showHeader, comparison);
  } else if (CheckHexSize(session) == kOk) {
    result = VerifyHex(session, format, showHeader, comparison);
  }
  files.InputFile.reset();
  // Every way out leaves the programmer switched off. On a dead link the
  // attempt has been made; another would only wait out one time-out per exchange.
  if (!session.link.LinkFailed) PowerDown(session);
  // The result only once the chip is off: a link that died in the
  // power-down has been reported, and then nothing is success.
  if (comparison.ToTheEnd && !session.link.LinkFailed) return ReportToTheEnd(session);
  if (!comparison.Agreed) return result;
  if (session.link.LinkFailed) return kTimeOut;
  MessageBoxBeep(session, kVerifyClean);
  return kOk;
}

StatusCode VerifyToTheEnd(Session& session, bool showHeader, VerifyReport& report) {
  LinkCommandScope command(session.link);
  report = VerifyReport{};
  if (session.link.LinkFailed) return kTimeOut;
  FileImage file;
  if (LoadDataFileImage(session, file) != kOk) return kFileError;
  const HexFormat format = HexFormatFromSetting(session.settings.DataFormat);
  SetProgressRange(session, session.device.MemorySize);
  if (const std::optional<StatusCode> early = StartComparing(session, format, showHeader)) return *early;

  std::vector<uint8_t> chip;
  const bool whole = ReadChipContents(session, chip);
  const StatusCode result = StopComparing(session, kOk);
  if (result != kOk) return result;
  if (!whole) {
    MessageBoxBeep(session, kVerifyCancelled);
    return kVerifyDiffers;
  }
  report = DiagnoseDifferences(chip, file.Bytes, file.Covered, session.device);
  if (report.DifferingBytes != 0) return kVerifyDiffers;
  MessageBoxBeep(session, kVerifyClean);
  return kOk;
}

}  // namespace zevode
