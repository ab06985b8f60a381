#include "ops/ProgramFromFile.h"

#include <cerrno>
#include <string>

#include "base/Format.h"
#include "files/ChipBuffer.h"
#include "files/DataFile.h"
#include "files/FileErrors.h"
#include "files/HexFormat.h"
#include "files/HexReader.h"
#include "files/SourceSize.h"
#include "link/LinkCommandScope.h"
#include "link/ChipActions.h"
#include "ops/EraseAndProtection.h"
#include "ops/HeaderBox.h"
#include "ops/ProgramBlock.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "session/Session.h"

namespace zevode {

namespace {

// The format is named by the stored DataFormat.
std::string HeaderText(const Session& session) {
  const FileState& files = session.files;
  return HeaderBoxText(session.device.ChipName,
                       std::string("EEPROM programmieren ") +
                           FormatLabel(FindHexFormat(session.settings.DataFormat), HeaderOperation::kProgram),
                       ByteCountLine(static_cast<uint32_t>(files.ByteCount)) + HighestAddressLine(files.HighestAddress));
}

// "PageWrite" is off, but the chip rewrites a whole sector on every write cycle.
bool PageWriteOverruled(const Session& session) {
  return session.settings.PageWrite == 0 && WritesWholeSectors(session.device.Method);
}

// The unit of a page write: the chip's page, or one byte when "PageWrite" is
// off and the chip takes single bytes.
uint32_t PageSizeOfRun(const Session& session) {
  return session.settings.PageWrite == 0 && !PageWriteOverruled(session) ? 1 : session.device.Pagesize;
}

// Progress is counted per page when pages are written, else per byte.
void StartProgress(Session& session, uint32_t pageSize) {
  const uint32_t units = session.files.HighestAddress + 1;
  SetProgressRange(session, units);
  if (pageSize > 1) SetProgressRange(session, units / pageSize);
}

uint32_t BlocksToProgram(uint32_t highestAddress) {
  const uint32_t units = highestAddress + 1;
  return units / FileState::kBlockSize + (units % FileState::kBlockSize != 0 ? 1 : 0);
}

// Where the image ends: a binary file at the last byte it had when it was
// measured, the ChipBuffer at the chip's end.
uint32_t ImageEnd(const Session& session) {
  if (HexFormatFromSetting(session.settings.DataFormat) == HexFormat::Binary) return session.files.HighestAddress + 1;
  return session.device.MemorySize;
}

// Block after block until the planned ones are done, a block came back
// short (the end of the source) or one failed.
StatusCode ProgramBlocks(Session& session, uint32_t pageSize) {
  uint32_t blocks = BlocksToProgram(session.files.HighestAddress);
  const uint32_t end = ImageEnd(session);
  StatusCode result = kOk;
  do {
    result = ReadBlock(session, FileState::kBlockSize);
    if (result == kOk) {
      ClipBlockToSpan(session.files, end);
      result = ProgramBlock(session, pageSize);
    }
    if (result == kOk) {
      --blocks;
      if (session.files.BlockFill != FileState::kBlockSize) blocks = 0;
    }
  } while (blocks > 0 && result == kOk);
  return result;
}

// The size check failed before anything was opened for programming.
StatusCode Refused(Session& session) {
  session.files.InputFile.reset();
  PowerDown(session);
  return kFileError;
}

// The binary file itself is the image to program.
StatusCode OpenBinarySource(Session& session) {
  if (MeasureBinaryFile(session) != kOk) return Refused(session);
  session.files.InputFile = OpenStream(session.settings.LastFilePath, "rb");
  if (!session.files.InputFile) {
    const int error = errno;
    ShowDataFileError(session, error);
    return kFileError;
  }
  return kOk;
}

// A HEX file is copied into the ChipBuffer, which is then the image.
StatusCode OpenHexSource(Session& session, HexFormat format) {
  if (CheckHexSize(session) != kOk) return Refused(session);
  return PrepareChipBuffer(session, format);
}

}  // namespace

StatusCode ProgramFromFile(Session& session) {
  LinkCommandScope command(session.link);
  const HexFormat format = DetectFormat(session);
  if (format == HexFormat::None) return kFileError;
  const bool hex = format != HexFormat::Binary;
  const StatusCode opened = hex ? OpenHexSource(session, format) : OpenBinarySource(session);
  if (opened != kOk) return opened;

  const StatusCode result = ProgramImage(session);
  session.files.InputFile.reset();
  PowerDown(session);

  return hex ? ReleaseChipBuffer(session, result) : result;
}

StatusCode ProgramImage(Session& session) {
  EnterIdle(session);
  // A programmer that did not answer while going idle has been reported; the
  // header would only ask for a chip that cannot be programmed.
  if (session.link.LinkFailed) return kTimeOut;
  // Told before the header box, so that the run the user confirms is the one that runs.
  if (PageWriteOverruled(session)) PlainNotice(session, Formatted(kWholeSectorsFormat, session.device.ChipName.c_str()));
  if (MessageBoxBeep(session, HeaderText(session), Buttons::kOkCancel) == Answer::kCancel) return kCancelled;
  session.feedback.RepaintNow();

  if (session.settings.Erase > 0 && EraseChip(session) != kOk) return kTimeOut;

  session.feedback.AllowCancel(true);
  SetStatus(session, kProgrammingStatus);
  PowerUp(session);
  if (WriteProtectionPlan(session.device, session.settings).DisableBeforeFirstBlock) ProtectionDisable(session);
  const uint32_t pageSize = PageSizeOfRun(session);
  StartProgress(session, pageSize);
  session.files.ChipAddress = 0;

  const StatusCode result = session.link.LinkFailed ? kTimeOut : ProgramBlocks(session, pageSize);
  PowerDown(session);
  SetProgressPosition(session, 0);
  return session.link.LinkFailed ? kTimeOut : result;
}

}  // namespace zevode
