#include "backend/ChipLogFile.h"

#include <cstdio>
#include <utility>

#include "backend/ChipImageFile.h"
#include "base/FileHandle.h"
#include "base/Format.h"

namespace zevode {

ChipLogFile::ChipLogFile(std::string path) : path_(std::move(path)) { refused_ = !UsableChipFile(path_); }

void ChipLogFile::SupplySwitched(bool on, uint64_t clockMicroseconds) {
  Append(clockMicroseconds, on ? "supply on" : "supply off");
}

void ChipLogFile::Violated(const ChipViolation& violation) {
  Append(violation.ClockMicroseconds, ViolationText(violation.Kind));
}

// Opened for each line: the events are few (a supply switch per command),
// and a log the user deleted or moved meanwhile starts anew.
void ChipLogFile::Append(uint64_t clockMicroseconds, const char* what) const {
  if (refused_ || !UsableChipFile(path_)) return;
  const std::string line = Formatted("%llu us %s\n", static_cast<unsigned long long>(clockMicroseconds), what);
  FileHandle file = OpenRegularFile(path_, "ab");
  if (!file) return;
  (void)std::fputs(line.c_str(), file.get());
  (void)CloseChecked(file);
}

}  // namespace zevode
