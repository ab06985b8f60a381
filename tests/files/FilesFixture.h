#pragma once

// A session with its own directory for the data-file tests, and helpers
// that run a HEX pass and describe its outcome in a line of text.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Format.h"
#include "session/Session.h"
#include "base/StatusCode.h"
#include "files/DataFile.h"
#include "files/HexFormat.h"
#include "files/HexReader.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

struct FilesFixture {
  TempDir dir;
  ScriptedFeedback ui;
  Session session{ui, dir.MakeEnvironment()};

  explicit FilesFixture(uint32_t memorySize = 64) {
    Settings& settings = session.settings;
    settings.IniPath = dir.File("KORVEX.INI");
    settings.TestChecksum = 1;
    settings.HexLineLen = 32;
    settings.FFSave = 0;
    settings.DeleteTemp = 1;
    settings.DataFormat = 1;
    session.device.MemorySize = memorySize;
  }

  // Writes the data file and makes it the current one.
  std::string UseDataFile(const std::string& content, const std::string& name = "data.hex") {
    dir.Write(name, content);
    session.settings.LastFilePath = dir.File(name);
    return session.settings.LastFilePath;
  }

  // One whole pass over the current data file with the reader of format:
  // each result as "ADDR:BYTES" (data), "skip" (12), "end" (11) or "fail" (3).
  std::string Pass(HexFormat format) {
    session.files.InputFile = OpenStream(session.settings.LastFilePath, "r");
    if (!session.files.InputFile) return "cannot open";
    StartHexPass(session);
    std::string outcome;
    int result = kOk;
    do {
      result = ReadHexRecord(session, format);
      if (!outcome.empty()) outcome += ' ';
      outcome += Describe(result);
    } while (result != kFileError && result != kEndOfHexData);
    session.files.InputFile.reset();
    return outcome;
  }

  std::string Describe(int result) const {
    switch (result) {
      case kOk: {
        std::string text = Formatted("%X:", session.files.ChipAddress);
        for (uint32_t i = 0; i < session.files.BlockFill; ++i) text += Formatted("%02X", session.files.BlockBuffer[i]);
        return text;
      }
      case kRecordWithoutData:
        return "skip";
      case kEndOfHexData:
        return "end";
      case kFileError:
        return "fail";
      default:
        return "result " + std::to_string(result);
    }
  }
};

// A file-error notice as the plain notice shows it.
inline std::string FileErrorNotice(const std::string& path, const std::string& text) {
  return "Fehler beim Öffnen der Datei\n\n" + path + "\n\n" + text;
}

}  // namespace zevode
