#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ProcessEnvironment.h"
#include "support/TempDir.h"

namespace zevode {

// Adds <proc>/sys/dev/parport/<name>/base-addr with content to a fixture tree.
inline void ReportParport(const Environment& environment, const std::string& name, const std::string& content) {
  const std::filesystem::path entry = environment.ProcDirectory + "sys/dev/parport/" + name;
  std::filesystem::create_directories(entry);
  std::ofstream(entry / "base-addr") << content;
}

}  // namespace zevode
