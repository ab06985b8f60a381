#pragma once

// What the chip benchmarks share: a session set for a 32-pin chip on the
// port at 0x378, a box at Speed=fast in its link, and a scratch directory.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "session/Session.h"
#include "sim/ProgrammerBox.h"

namespace zevode {

inline constexpr uint16_t kBenchPort = 0x378;

// A time-out that a healthy box never reaches, the usual timer correction,
// and the device record of a 32-pin 5 V chip of memorySize bytes.
inline void SetUpBenchChip(Session& session, const std::string& chipName, uint32_t memorySize) {
  Settings& settings = session.settings;
  settings.SetPortAdress(kBenchPort);
  settings.TimeOut = 1000000;
  settings.TimeBaseKorr = 85;
  settings.MessageBeap = 0;
  DeviceRecord& device = session.device;
  device.ChipName = chipName;
  device.Package = 32;
  device.MemorySize = memorySize;
  device.VccCode = 100;
}

// A box at Speed=fast that keeps no trace: millions of trace entries would
// measure the allocator instead of the exchanges.
inline std::unique_ptr<ProgrammerBox> FastBox() {
  BoxConfig config;
  config.Speed = BoxSpeed::kFast;
  config.KeepTrace = false;
  return std::make_unique<ProgrammerBox>(config);
}

// Puts box behind the session's link; the box stays reachable for its
// counters through the reference returned.
inline ProgrammerBox& PlugIn(Session& session, std::unique_ptr<ProgrammerBox> box) {
  ProgrammerBox& plugged = *box;
  session.link.Port = std::move(box);
  return plugged;
}

// A new directory under /tmp for a benchmark's files, without a trailing slash.
inline std::string MakeBenchDirectory() {
  std::string directory = "/tmp/zevode-bench-XXXXXX";
  if (::mkdtemp(directory.data()) == nullptr) std::abort();
  return directory;
}

}  // namespace zevode
