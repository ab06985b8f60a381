#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace zevode {

// What a simulated chip's log file tells, without the clock: one entry per
// line ("supply on", "supply off", a misuse).
inline std::vector<std::string> ChipLogEvents(const std::string& logText) {
  std::vector<std::string> events;
  std::istringstream lines(logText);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t unit = line.find(" us ");
    events.push_back(unit == std::string::npos ? line : line.substr(unit + 4));
  }
  return events;
}

}  // namespace zevode
