#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevode {

// The parallel ports that the kernel reports under
// <proc>/sys/dev/parport/<name>/base-addr (first field, decimal).
struct ReportedParport {
  std::string Name;  // e.g. "parport0", also the name of its /dev node
  uint32_t Base = 0;
};

// Every port whose base-addr file can be read; unreadable entries are skipped.
std::vector<ReportedParport> ReportedParports(const std::string& procDirectory);

// The reported port whose base address is `base`, if any.
std::optional<ReportedParport> ParportAtBase(const std::string& procDirectory, uint32_t base);

}  // namespace zevode
