#include "cli/ImageConvert.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/FileHandle.h"
#include "cli/CancelSignal.h"
#include "cli/ChipCommand.h"
#include "cli/CommandLine.h"
#include "files/DataFile.h"
#include "files/FileErrors.h"
#include "files/HexReader.h"
#include "files/HexWriter.h"
#include "files/LineSink.h"
#include "files/SavedFile.h"
#include "files/SourceSize.h"
#include "ops/ReadChipToFile.h"
#include "ops/SaveBinaryFile.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr size_t kStreamBuffer = 65536;
constexpr uint8_t kErased = 0xFF;

// The size of the image when none is given: the file's data decides.
std::optional<uint32_t> SourceExtent(Session& session, HexFormat format) {
  FileState& files = session.files;
  if (format == HexFormat::Binary) {
    session.device.MemorySize = kLargestImage;
    if (MeasureBinaryFile(session) != kOk) return std::nullopt;
    return files.ByteCount;
  }
  if (files.ByteCount == 0) {
    MessageBoxBeep(session, kEmptyFileMessage);
    return std::nullopt;
  }
  if (files.HighestAddress >= kLargestImage) {
    MessageBoxBeep(session, kTooMuchDataMessage);
    return std::nullopt;
  }
  return files.HighestAddress + 1;
}

bool ReadBinary(Session& session, std::vector<uint8_t>& image) {
  FileHandle file = OpenStream(session.settings.LastFilePath, "rb");
  if (!file) {
    ShowDataFileError(session, errno);
    return false;
  }
  const size_t length = session.files.ByteCount;
  errno = 0;
  if (std::fread(image.data(), 1, length, file.get()) != length) {
    ShowDataFileError(session, errno);
    return false;
  }
  return true;
}

// Every data record at its address, later records winning, as the ChipBuffer
// is filled for programming.
bool ReadHexRecords(Session& session, HexFormat format, std::vector<uint8_t>& image, std::vector<bool>* covered) {
  FileState& files = session.files;
  files.InputFile = OpenStream(session.settings.LastFilePath, "r");
  if (!files.InputFile) {
    ShowDataFileError(session, errno);
    return false;
  }
  files.ChipAddress = 0;
  StartHexPass(session);
  StatusCode result = kOk;
  do {
    if (CancelSignalled()) {
      files.InputFile.reset();
      return false;
    }
    result = ReadHexRecord(session, format);
    if (files.HighestAddress >= image.size()) {
      files.InputFile.reset();
      MessageBoxBeep(session, kTooMuchDataMessage);
      return false;
    }
    if (result == kOk) {
      std::copy_n(files.BlockBuffer.begin(), files.BlockFill, image.begin() + files.ChipAddress);
      if (covered != nullptr) std::fill_n(covered->begin() + files.ChipAddress, files.BlockFill, true);
    }
  } while (result != kFileError && result != kEndOfHexData);
  files.InputFile.reset();
  if (result == kFileError) {
    MessageBoxBeep(session, kHexReadFailedMessage);
    return false;
  }
  return true;
}

bool WriteLine(LineSink& sink, const char* record) {
  if (record == nullptr) return true;
  const std::string line = std::string(record) + kLineEnd;
  return sink.Write(line.data(), line.size());
}

// The whole HEX file: header and identification records, the data records
// block by block with the dialect's address records, the end record.
bool WriteHex(Session& session, HexFormat format, const std::vector<uint8_t>& image, LineSink& sink) {
  const HexFormatInfo& info = *FindHexFormat(format);
  if (!WriteLine(sink, info.HeaderRecord) || !WriteLine(sink, info.IdentificationRecord)) return false;
  session.files.LineNumber = 0;
  const auto size = static_cast<uint32_t>(image.size());
  for (uint32_t block = 0; block < size; block += FileState::kBlockSize) {
    if (CancelSignalled()) return false;
    const uint32_t count = std::min(FileState::kBlockSize, size - block);
    if (!FormatHexBlock(session, format, sink, image.data() + block, block, count)) return false;
  }
  const std::string endRecord = EndRecordFor(format, session.files.LineNumber);
  return endRecord.empty() || WriteLine(sink, endRecord.c_str());
}

// The bytes of a binary file: the whole image with FFSave, else up to its
// last byte that is not blank; none when every byte is blank.
size_t BinaryLength(const Session& session, const std::vector<uint8_t>& image) {
  if (session.settings.FFSave != 0) return image.size();
  const auto last = std::find_if(image.rbegin(), image.rend(), [](uint8_t byte) { return byte != kErased; });
  return static_cast<size_t>(image.rend() - last);
}

ExitStatus WriteImage(Session& session, const std::string& out, HexFormat format, const std::vector<uint8_t>& image) {
  size_t length = image.size();
  if (format == HexFormat::Binary) {
    length = BinaryLength(session, image);
    if (length == 0) {
      MessageBoxBeep(session, kOnlyBlankCellsNotice);
      return ExitStatus::kFileError;
    }
  }
  std::vector<char> streamBuffer(kStreamBuffer);  // outlives the stream
  // The target takes the new file's place only once all of it reached the
  // disk: a failed conversion leaves an existing file as it was.
  SavedFile file(out);
  if (!file.Open()) {
    ShowFileError(session, out, file.Error());
    return ExitStatus::kFileError;
  }
  (void)std::setvbuf(file.Stream(), streamBuffer.data(), _IOFBF, streamBuffer.size());
  errno = 0;
  FileLineSink sink(file.Stream());
  const bool written = format == HexFormat::Binary ? std::fwrite(image.data(), 1, length, file.Stream()) == length
                                                   : WriteHex(session, format, image, sink);
  // Ctrl-C drops what was written; an existing file stays as it was.
  if (CancelSignalled()) return ExitStatus::kCancelled;
  if (!written) {
    ShowFileError(session, out, format == HexFormat::Binary ? errno : sink.LastError());
    return ExitStatus::kFileError;
  }
  if (!file.Commit()) {
    ShowFileError(session, out, file.Error());
    return ExitStatus::kFileError;
  }
  return ExitStatus::kSuccess;
}

}  // namespace

bool ReadSourceImage(Session& session, HexFormat source, std::vector<uint8_t>& image, std::vector<bool>* covered) {
  if (source != HexFormat::Binary) return ReadHexRecords(session, source, image, covered);
  if (covered != nullptr) std::fill_n(covered->begin(), session.files.ByteCount, true);
  return ReadBinary(session, image);
}

ExitStatus ConvertFile(Session& session, const std::string& in, const std::string& out, const FormatForSize& formatFor,
                       std::optional<uint32_t> size) {
  UseDataFile(session, in);
  const HexFormat source = DetectFormat(session);
  if (CancelSignalled()) return ExitStatus::kCancelled;
  if (source == HexFormat::None) return ExitStatus::kFileError;
  if (!size) size = SourceExtent(session, source);
  if (!size) return ExitStatus::kFileError;

  session.device.MemorySize = *size;
  const HexFormat format = formatFor(*size);
  if (TooBigForFormat(*size, format)) {
    MessageBoxBeep(session, TooBigForFormatNotice(*size, format));
    return ExitStatus::kUsage;
  }
  const bool fits = source == HexFormat::Binary ? MeasureBinaryFile(session) == kOk : CheckHexSize(session) == kOk;
  if (!fits) return ExitStatus::kFileError;

  std::vector<uint8_t> image(*size, kErased);
  const bool read = ReadSourceImage(session, source, image, nullptr);
  if (CancelSignalled()) return ExitStatus::kCancelled;
  if (!read) return ExitStatus::kFileError;
  return WriteImage(session, out, format, image);
}

}  // namespace zevode
