#include "cli/FileChecksum.h"

#include <algorithm>
#include <vector>

#include "base/Checksum.h"
#include "cli/ChipCommand.h"
#include "cli/ImageConvert.h"
#include "ops/FileImage.h"
#include "session/Feedback.h"
#include "session/Session.h"

namespace zevode {

namespace {

constexpr uint8_t kErased = 0xFF;

// Feedback that shows nothing and answers every question Cancel: the
// checksum is a figure for the log, and the command has shown what was wrong.
class SilentFeedback : public Feedback {
 public:
  Answer MessageBox(const std::string& /*text*/, Buttons /*buttons*/) override { return Answer::kCancel; }
  void PlainNotice(const std::string& /*text*/) override {}
  void Beep() override {}
  void SetStatusText(const std::string& /*text*/) override {}
  void RepaintNow() override {}
  void SetProgressRange(int /*maximum*/) override {}
  void SetProgressPosition(int /*position*/) override {}
  void PumpMessages() override {}
  void AllowCancel(bool /*allowed*/) override {}
};

}  // namespace

std::optional<FileChecksum> CheckDataFile(Session& session, const std::string& path, uint32_t chipSize) {
  session.device.MemorySize = chipSize;
  UseDataFile(session, path);
  FileImage image;
  if (LoadDataFileImage(session, image) != kOk) return std::nullopt;
  return FileChecksum{ChecksumOf(image.Bytes).Crc32(),
                      std::all_of(image.Covered.begin(), image.Covered.end(), [](uint8_t cell) { return cell != 0; })};
}

std::optional<FileChecksum> ChecksumOfFile(const Session& session, const std::string& path, uint32_t chipSize) {
  SilentFeedback silent;
  Session quiet(silent, session.environment);
  quiet.settings = session.settings;
  return CheckDataFile(quiet, path, chipSize);
}

uint32_t BlankChipCrc(uint32_t chipSize) {
  const std::vector<uint8_t> blank(chipSize, kErased);
  return ChecksumOf(blank).Crc32();
}

}  // namespace zevode
