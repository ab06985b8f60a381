#include "backend/SimulatorSettings.h"

#include <optional>
#include <string>

#include "base/Format.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "base/FileSystem.h"
#include "base/PathParts.h"
#include "settings/IniFile.h"

namespace zevode {

namespace {

std::optional<bool> ParseEnabled(const std::string& text) {
  if (text == "1") return true;
  if (text == "0") return false;
  return std::nullopt;
}

std::string PortText(uint16_t port) { return Formatted("%X", port); }

std::string SpeedText(BoxSpeed speed) { return speed == BoxSpeed::kReal ? "real" : "fast"; }

// Reads one key: parse turns the text into the value, shown turns a value
// back into text for the notice.
template <typename Value, typename Parse, typename Show>
void ReadKey(Session& session, bool silently, const IniFile& ini, const char* key, Value& field, Parse parse,
             Show shown) {
  const std::optional<std::string> text = ini.Get(kSimulatorSection, key);
  if (!text || text->empty()) return;
  if (const auto value = parse(*text)) {
    field = *value;
    return;
  }
  if (!silently) MessageBoxBeep(session, Formatted(kSimulatorValueNotice, key, text->c_str(), key, shown(field).c_str()));
}

}  // namespace

SimulatorSettings LoadSimulatorSettings(Session& session, bool silently) {
  SimulatorSettings simulator;
  BoxConfig& box = simulator.Box;
  IniFile ini;
  ini.Load(session.settings.IniPath);

  ReadKey(session, silently, ini, "Enabled", simulator.Enabled, ParseEnabled,
          [](bool enabled) { return std::string(enabled ? "1" : "0"); });
  if (session.environment.SimulatorForced) simulator.Enabled = true;
  ReadKey(session, silently, ini, "Port", box.Base, ParseBoxPort, PortText);
  ReadKey(session, silently, ini, "Chip", box.Chip, ParseBoxChip, [](const std::string& chip) { return chip; });
  ReadKey(session, silently, ini, "Image", box.Image, [](const std::string& image) { return std::optional(image); },
          [](const std::string& image) { return image; });
  ReadKey(session, silently, ini, "Log", box.Log, [](const std::string& log) { return std::optional(log); },
          [](const std::string& log) { return log; });
  ReadKey(session, silently, ini, "Fault", box.Fault, ParseBoxFault, FaultText);
  ReadKey(session, silently, ini, "Speed", box.Speed, ParseBoxSpeed, SpeedText);

  const std::string directory = SplitPath(session.settings.IniPath).DriveAndDirectory();
  if (!IsAbsolutePath(box.Image)) box.Image = directory + box.Image;
  if (!box.Log.empty() && !IsAbsolutePath(box.Log)) box.Log = directory + box.Log;
  return simulator;
}

}  // namespace zevode
