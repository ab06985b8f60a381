#include "app/HexViewCommand.h"

#include <optional>
#include <vector>

#include "app/CommandFrame.h"
#include "app/HexView.h"
#include "app/WindowSession.h"
#include "base/FileSystem.h"
#include "ops/ChipReadout.h"
#include "ops/FileImage.h"

namespace zevode {

void HexViewCommand(WindowSession& session) {
  std::vector<uint8_t> chip;
  std::optional<FileImage> file;
  bool read = false;
  RunCommand(
      session,
      [&](Session& running) {
        const StatusCode result = ReadChipIntoMemory(running, chip);
        if (result != kOk) return result;
        read = true;
        // Without a data file on disk the view shows the chip alone; a file
        // that is there but cannot be used says why.
        if (!running.settings.LastFileName.empty() &&
            StatusOfPath(running.settings.LastFilePath).Kind == PathKind::kRegular) {
          FileImage image;
          if (LoadDataFileImage(running, image) == kOk) file = std::move(image);
        }
        return kOk;
      },
      0);
  if (read) session.window.ShowHexView(HexView(std::move(chip), std::move(file)));
}

}  // namespace zevode
