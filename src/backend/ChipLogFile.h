#pragma once

#include <string>

#include "sim/ChipLog.h"

namespace zevode {

// A simulated chip's log kept in a text file: one line per event, the
// simulated clock in microseconds and what happened ("supply on", "supply
// off", or the misuse). Lines are appended, each written whole and flushed,
// so a run that ends abruptly leaves every line before it. Like the chip's
// image, the file must be a regular file or not exist yet; anything else is
// never written.
class ChipLogFile : public ChipLog {
 public:
  explicit ChipLogFile(std::string path);

  // The path names something that is not a regular file.
  bool Refused() const { return refused_; }

  void SupplySwitched(bool on, uint64_t clockMicroseconds) override;
  void Violated(const ChipViolation& violation) override;

 private:
  void Append(uint64_t clockMicroseconds, const char* what) const;

  std::string path_;
  bool refused_ = false;
};

}  // namespace zevode
