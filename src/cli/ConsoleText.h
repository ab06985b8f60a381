#pragma once

#include <cstdint>
#include <string>

namespace zevode {

// How the console shows what the window shows in boxes and bars.

// The console's progress bar, one line: status text, bar, bytes done of the
// run's bytes, percentage and the time left, estimated from the pace so far
// ("noch --:--" until the first step). position runs 0..maximum.
std::string ProgressLine(const std::string& status, int position, int maximum, uint64_t totalBytes,
                         double elapsedSeconds);

// The one-line form of a question's text for the log: its paragraphs but the
// last (which tells the user what to do with the chip), each line without
// its "***" frame, joined with ", ".
std::string OneLineSummary(const std::string& text);

}  // namespace zevode
