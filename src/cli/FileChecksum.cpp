#include "cli/FileChecksum.h"

#include <algorithm>
#include <vector>

#include "base/Checksum.h"
#include "cli/ChipCommand.h"
#include "cli/ImageConvert.h"
#include "files/HexReader.h"
#include "files/SourceSize.h"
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
  const HexFormat source = DetectFormat(session);
  if (source == HexFormat::None) return std::nullopt;
  const bool fits = source == HexFormat::Binary ? MeasureBinaryFile(session) == kOk : CheckHexSize(session) == kOk;
  if (!fits) return std::nullopt;
  std::vector<uint8_t> image(chipSize, kErased);
  std::vector<bool> covered(chipSize, false);
  if (!ReadSourceImage(session, source, image, &covered)) return std::nullopt;
  return FileChecksum{ChecksumOf(image).Crc32(),
                      std::all_of(covered.begin(), covered.end(), [](bool cell) { return cell; })};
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
