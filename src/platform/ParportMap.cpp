#include "platform/ParportMap.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "base/PathParts.h"

namespace zevode {

namespace {

// The leading decimal field of a base-addr file ("888\t1912\n").
std::optional<uint32_t> FirstDecimalField(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string field;
  if (!(in >> field)) return std::nullopt;
  uint64_t value = 0;
  for (const char c : field) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > 0xFFFF) return std::nullopt;  // I/O addresses are 16-bit
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

std::vector<ReportedParport> ReportedParports(const std::string& procDirectory) {
  std::vector<ReportedParport> ports;
  std::error_code error;
  const std::filesystem::path root = WithSlash(procDirectory) + "sys/dev/parport";
  for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
    const std::optional<uint32_t> base = FirstDecimalField(entry.path() / "base-addr");
    if (base) ports.push_back({entry.path().filename().string(), *base});
  }
  // Directory order is arbitrary; parport0 before parport1 makes the choice stable.
  std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  return ports;
}

std::optional<ReportedParport> ParportAtBase(const std::string& procDirectory, uint32_t base) {
  for (const ReportedParport& port : ReportedParports(procDirectory)) {
    if (port.Base == base) return port;
  }
  return std::nullopt;
}

}  // namespace zevode
