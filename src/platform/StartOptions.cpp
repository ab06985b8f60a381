#include "platform/StartOptions.h"

namespace zevode {

namespace {

constexpr const char* kDirOption = "--dir";
constexpr const char* kDirPrefix = "--dir=";

}  // namespace

StartOptions ParseStartOptions(const std::vector<std::string>& arguments) {
  StartOptions options;
  bool directoryGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kDirOption || argument.rfind(kDirPrefix, 0) == 0) {
      std::string directory;
      if (argument == kDirOption) {
        if (i + 1 < arguments.size()) directory = arguments[++i];
      } else {
        directory = argument.substr(std::string(kDirPrefix).size());
      }
      if (directory.empty()) {
        options.Error = "Nach --dir fehlt das Verzeichnis.";
        return options;
      }
      options.Directory = directory;
      directoryGiven = true;
    } else if (argument == "--user-dir") {
      options.UserDirectory = true;
    } else if (argument == "--simulator") {
      options.Simulator = true;
    } else if (argument == "-h" || argument == "--help") {
      options.Help = true;
    } else if (argument == "--version") {
      options.Version = true;
    } else {
      options.Error = (argument.rfind('-', 0) == 0 ? "Unbekannte Option '" : "Unbekanntes Argument '") + argument + "'.";
      return options;
    }
  }
  if (directoryGiven && options.UserDirectory) options.Error = "--dir und --user-dir schließen einander aus.";
  return options;
}

}  // namespace zevode
