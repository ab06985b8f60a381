#include "ops/FileImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/FileHandle.h"
#include "files/DataFile.h"
#include "files/FileErrors.h"
#include "files/HexReader.h"
#include "files/SourceSize.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr uint8_t kErased = 0xFF;

bool ReadBinary(Session& session, FileImage& image) {
  FileHandle file = OpenStream(session.settings.LastFilePath, "rb");
  if (!file) {
    ShowDataFileError(session, errno);
    return false;
  }
  const size_t length = std::min<size_t>(session.files.ByteCount, image.Bytes.size());
  errno = 0;
  if (std::fread(image.Bytes.data(), 1, length, file.get()) != length) {
    ShowDataFileError(session, errno);
    return false;
  }
  if (!image.Covered.empty()) std::fill_n(image.Covered.begin(), length, uint8_t{1});
  return true;
}

bool ReadHexRecords(Session& session, HexFormat format, FileImage& image, const StopRequested& stop) {
  FileState& files = session.files;
  files.InputFile = OpenStream(session.settings.LastFilePath, "r");
  if (!files.InputFile) {
    ShowDataFileError(session, errno);
    return false;
  }
  const bool marking = !image.Covered.empty();
  files.ChipAddress = 0;
  StartHexPass(session);
  StatusCode result = kOk;
  do {
    if (stop && stop()) {
      files.InputFile.reset();
      return false;
    }
    result = ReadHexRecord(session, format);
    if (files.HighestAddress >= image.Bytes.size()) {
      files.InputFile.reset();
      MessageBoxBeep(session, kTooMuchDataMessage);
      return false;
    }
    if (result == kOk) {
      std::copy_n(files.BlockBuffer.begin(), files.BlockFill, image.Bytes.begin() + files.ChipAddress);
      if (marking) std::fill_n(image.Covered.begin() + files.ChipAddress, files.BlockFill, uint8_t{1});
    }
  } while (result != kFileError && result != kEndOfHexData);
  files.InputFile.reset();
  if (result == kFileError) {
    MessageBoxBeep(session, kHexReadFailedMessage);
    return false;
  }
  return true;
}

}  // namespace

bool ReadFileImage(Session& session, HexFormat source, FileImage& image, const StopRequested& stop) {
  if (image.Covered.size() != image.Bytes.size()) image.Covered.clear();
  return source == HexFormat::Binary ? ReadBinary(session, image) : ReadHexRecords(session, source, image, stop);
}

StatusCode LoadDataFileImage(Session& session, FileImage& image) {
  const HexFormat source = DetectFormat(session);
  if (source == HexFormat::None) return kFileError;
  const bool fits = source == HexFormat::Binary ? MeasureBinaryFile(session) == kOk : CheckHexSize(session) == kOk;
  if (!fits) return kFileError;
  const uint32_t size = session.device.MemorySize;
  image.Bytes.assign(size, kErased);
  image.Covered.assign(size, 0);
  return ReadFileImage(session, source, image, nullptr) ? kOk : kFileError;
}

}  // namespace zevode
