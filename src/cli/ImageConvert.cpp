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
#include "ops/FileImage.h"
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

  FileImage image{std::vector<uint8_t>(*size, kErased), {}};
  const bool read = ReadFileImage(session, source, image, [] { return CancelSignalled(); });
  if (CancelSignalled()) return ExitStatus::kCancelled;
  if (!read) return ExitStatus::kFileError;
  return WriteImage(session, out, format, image.Bytes);
}

}  // namespace zevode
