#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/PortIo.h"

namespace zevode {

// How opening a port through ppdev ended.
enum class PpdevResult {
  kOpened,
  kNotReported,   // the kernel reports no parallel port at that base address
  kNoDevice,      // the port is reported, its /dev node is missing (ppdev not loaded)
  kNoPermission,  // the /dev node may not be opened (group lp)
  kBusy,          // another driver or program held the port past the deadline
  kFailed,        // anything else
};

inline constexpr std::chrono::milliseconds kClaimDeadline{2000};

// A parallel port reached through the kernel's user-space interface. It
// serves the three registers of the port it claimed; when an access goes to
// the registers of another reported port (the address was changed in the
// preferences) it claims that one instead. Addresses of no reported port
// read 0xFF, like an empty bus.
class PpdevPort : public PortIo {
 public:
  struct Where {
    std::string DevDirectory;   // holds parportN
    std::string ProcDirectory;  // holds sys/dev/parport
    std::chrono::milliseconds ClaimDeadline = kClaimDeadline;
  };

  static PpdevResult Open(const Where& where, uint16_t base, std::unique_ptr<PpdevPort>& port);
  ~PpdevPort() override;
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;

  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

  uint16_t Base() const { return base_; }
  // The /dev node last tried, for the notices.
  static std::string DevicePath(const Where& where, uint16_t base);

 private:
  PpdevPort(Where where, int fd, uint16_t base);
  bool Serve(uint16_t port);

  Where where_;
  int fd_ = -1;
  uint16_t base_ = 0;
  std::bitset<0x10000> unserved_;  // addresses already found to belong to no reported port
};

}  // namespace zevode
