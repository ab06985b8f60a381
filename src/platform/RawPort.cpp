#include "platform/RawPort.h"

#include "platform/ExtendedControl.h"
#include "platform/ParportMap.h"

namespace zevode {

namespace {

constexpr uint8_t kEmptyBus = 0xFF;
constexpr unsigned kRegisters = 3;  // data, status, control
// Two patterns with every bit once high and once low.
constexpr uint8_t kProbePatterns[] = {0xAA, 0x55};

bool IsStandardBase(uint16_t base) {
  for (const uint16_t standard : kStandardParallelBases) {
    if (base == standard) return true;
  }
  return false;
}

// A parallel port's data register is a latch that reads back what was
// written (the port starts in forward mode, or was just put there); an empty
// bus reads 0xFF, other devices answer otherwise. The value found is put back.
bool AnswersLikeAParallelPort(RawIo& io, uint16_t base) {
  const uint8_t before = io.In(base);
  bool latched = true;
  for (const uint8_t pattern : kProbePatterns) {
    io.Out(base, pattern);
    if (io.In(base) != pattern) latched = false;
  }
  io.Out(base, before);
  return latched;
}

}  // namespace

std::optional<RawPort::Claim> RawPort::Take(RawIo& io, const std::string& procDirectory, uint16_t base) {
  const bool reported = ParportAtBase(procDirectory, base).has_value();
  // Anything else at these addresses (a serial port at 0x3F8, the disk
  // controller at 0x3F0) is not even read.
  if (!reported && !IsStandardBase(base)) return std::nullopt;
  if (base > 0xFFFF - (kRegisters - 1) || !io.Grant(base, kRegisters)) return std::nullopt;
  Claim claim{base, std::nullopt};
  if (base < kLowestPciBase && io.Grant(static_cast<uint16_t>(base + kEcrOffset), 1)) {
    claim.FoundEcr = EnterStandardMode(io, base);
  }
  if (!reported && !AnswersLikeAParallelPort(io, base)) {
    if (claim.FoundEcr) RestoreExtendedControl(io, base, *claim.FoundEcr);
    return std::nullopt;
  }
  return claim;
}

std::unique_ptr<RawPort> RawPort::Open(RawIo& io, const std::string& procDirectory, uint16_t base) {
  const std::optional<Claim> claim = Take(io, procDirectory, base);
  if (!claim) return nullptr;
  return std::unique_ptr<RawPort>(new RawPort(io, procDirectory, *claim));
}

RawPort::RawPort(RawIo& io, std::string procDirectory, Claim claim)
    : io_(io), procDirectory_(std::move(procDirectory)), claim_(claim) {}

RawPort::~RawPort() { Leave(); }

void RawPort::Leave() {
  if (claim_.FoundEcr) RestoreExtendedControl(io_, claim_.Base, *claim_.FoundEcr);
  claim_.FoundEcr.reset();
}

bool RawPort::Serve(uint16_t port) {
  if (port >= claim_.Base && static_cast<unsigned>(port - claim_.Base) < kRegisters) return true;
  if (unserved_[port]) return false;
  for (unsigned offset = 0; offset < kRegisters && offset <= port; ++offset) {
    const auto base = static_cast<uint16_t>(port - offset);
    if (const std::optional<Claim> claim = Take(io_, procDirectory_, base)) {
      Leave();
      claim_ = *claim;
      return true;
    }
  }
  unserved_[port] = true;
  return false;
}

uint8_t RawPort::In(uint16_t port) { return Serve(port) ? io_.In(port) : kEmptyBus; }

void RawPort::Out(uint16_t port, uint8_t value) {
  if (Serve(port)) io_.Out(port, value);
}

}  // namespace zevode
