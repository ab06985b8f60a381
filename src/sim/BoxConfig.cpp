#include "sim/BoxConfig.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace zevode {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// All of text as a number in base 10 or 16 (an optional "0x" in base 16),
// not above limit.
std::optional<uint32_t> WholeNumber(std::string_view text, int base, uint32_t limit) {
  if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

struct FaultName {
  const char* Text;
  BoxFault Kind;
};

// The faults without a parameter.
constexpr std::array kPlainFaults = {
    FaultName{"none", BoxFault::kNone},
    FaultName{"unplugged", BoxFault::kUnplugged},
    FaultName{"stuck-busy", BoxFault::kStuckBusy},
    FaultName{"no-loopback", BoxFault::kNoLoopback},
    FaultName{"never-completes", BoxFault::kNeverCompletes},
    FaultName{"slow-chip", BoxFault::kSlowChip},
    FaultName{"factory-protected", BoxFault::kFactoryProtected},
};

constexpr uint32_t kHighestBase = 0xFFFD;  // data, status and control must fit below 0x10000
constexpr uint32_t kHighestChipAddress = 0xFFFFF;
constexpr uint32_t kLongestPreemption = 10000000;  // ten seconds
constexpr uint32_t kLastPreemptPosition = 1000;     // beyond the longest page and its prefix

}  // namespace

std::optional<uint16_t> ParseBoxPort(const std::string& text) {
  const std::optional<uint32_t> value = WholeNumber(text, 16, kHighestBase);
  if (!value || *value == 0) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

std::optional<std::string> ParseBoxChip(const std::string& text) {
  if (Lower(text) == "auto") return std::string("auto");
  if (text.empty() || text.size() > 40) return std::nullopt;
  for (const char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return std::nullopt;
  }
  return text;
}

std::optional<FaultSetting> ParseBoxFault(const std::string& text) {
  const std::string lower = Lower(text);
  for (const FaultName& name : kPlainFaults) {
    if (lower == name.Text) return FaultSetting{name.Kind, 0, 0, 0};
  }
  if (lower == "slow-ack") return FaultSetting{BoxFault::kSlowAck, kDefaultSlowAck, 0, 0};

  const size_t equals = lower.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const std::string_view key = std::string_view(lower).substr(0, equals);
  const std::string_view value = std::string_view(lower).substr(equals + 1);
  if (key == "unplug-after" || key == "slow-ack") {
    const std::optional<uint32_t> count = WholeNumber(value, 10, UINT32_MAX);
    if (!count) return std::nullopt;
    return FaultSetting{key == "slow-ack" ? BoxFault::kSlowAck : BoxFault::kUnplugAfter, *count, 0, 0};
  }
  if (key == "preempt") {
    const size_t at = value.find('@');
    const std::optional<uint32_t> microseconds = WholeNumber(value.substr(0, at), 10, kLongestPreemption);
    if (!microseconds || *microseconds == 0) return std::nullopt;
    FaultSetting fault{BoxFault::kPreempt, *microseconds, 0, 0};
    if (at != std::string_view::npos) {
      const std::optional<uint32_t> position = WholeNumber(value.substr(at + 1), 10, kLastPreemptPosition);
      if (!position || *position == 0) return std::nullopt;
      fault.Position = *position;
    }
    return fault;
  }
  if (key == "stuck-bit") {
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<uint32_t> address = WholeNumber(value.substr(0, colon), 16, kHighestChipAddress);
    const std::optional<uint32_t> mask = WholeNumber(value.substr(colon + 1), 16, 0xFF);
    if (!address || !mask || *mask == 0) return std::nullopt;
    return FaultSetting{BoxFault::kStuckBit, 0, *address, static_cast<uint8_t>(*mask)};
  }
  return std::nullopt;
}

std::optional<BoxSpeed> ParseBoxSpeed(const std::string& text) {
  const std::string lower = Lower(text);
  if (lower == "fast") return BoxSpeed::kFast;
  if (lower == "real") return BoxSpeed::kReal;
  return std::nullopt;
}

std::string FaultText(const FaultSetting& fault) {
  switch (fault.Kind) {
    case BoxFault::kUnplugAfter:
      return "unplug-after=" + std::to_string(fault.Count);
    case BoxFault::kSlowAck:
      return "slow-ack=" + std::to_string(fault.Count);
    case BoxFault::kPreempt:
      if (fault.Position == kDefaultPreemptPosition) return "preempt=" + std::to_string(fault.Count);
      return "preempt=" + std::to_string(fault.Count) + "@" + std::to_string(fault.Position);
    case BoxFault::kStuckBit: {
      char text[40];
      (void)std::snprintf(text, sizeof text, "stuck-bit=%X:%X", fault.Address, static_cast<unsigned>(fault.Mask));
      return text;
    }
    case BoxFault::kNone:
    case BoxFault::kUnplugged:
    case BoxFault::kStuckBusy:
    case BoxFault::kNoLoopback:
    case BoxFault::kNeverCompletes:
    case BoxFault::kSlowChip:
    case BoxFault::kFactoryProtected:
      break;
  }
  for (const FaultName& name : kPlainFaults) {
    if (name.Kind == fault.Kind) return name.Text;
  }
  return "none";
}

}  // namespace zevode
