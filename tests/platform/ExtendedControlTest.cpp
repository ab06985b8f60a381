#include "platform/ExtendedControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Format.h"

namespace zevode {

namespace {

using Accesses = std::vector<std::string>;

Accesses operator+(Accesses a, const Accesses& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A parallel port as its registers behave, in three kinds: with an ECR at
// base + 0x402 (its FIFO empty), decoding only ten address bits (base +
// 0x402 is the control register again), or with nothing there (0xFF). The
// control register reads back its six low bits, the two high ones as 1.
class PortModel : public PortIo {
 public:
  enum class Kind { kEcr, kAliasing, kNothing, kStuckEcr };
  PortModel(Kind kind, uint16_t base, uint8_t ecr) : kind_(kind), base_(base), ecr_(ecr) {}

  Accesses accesses;
  uint8_t Ecr() const { return ecr_; }

  uint8_t In(uint16_t port) override {
    uint8_t value = 0xFF;
    if (port == base_ + 2) value = ControlRead();
    if (port == base_ + kEcrOffset) {
      switch (kind_) {
        case Kind::kEcr:
        case Kind::kStuckEcr:
          value = ecr_;
          break;
        case Kind::kAliasing:
          value = ControlRead();
          break;
        case Kind::kNothing:
          break;
      }
    }
    accesses.push_back(Formatted("in %03X %02X", port, value));
    return value;
  }
  void Out(uint16_t port, uint8_t value) override {
    accesses.push_back(Formatted("out %03X %02X", port, value));
    if (port == base_ + 2) control_ = value & 0x3F;
    if (port == base_ + kEcrOffset && kind_ == Kind::kEcr) ecr_ = static_cast<uint8_t>((value & 0xFC) | 0x01);
    if (port == base_ + kEcrOffset && kind_ == Kind::kAliasing) control_ = value & 0x3F;
  }

 private:
  uint8_t ControlRead() const { return static_cast<uint8_t>(0xC0 | control_); }

  Kind kind_;
  uint16_t base_;
  uint8_t ecr_;
  uint8_t control_ = 0x0C;
};

// Raw I/O puts a port with an ECR in standard mode and back as it was found;
// a port without one sees nothing written at base + 0x402, a PCI card's base
// nothing at all. The programmer never sees the strobe bit clear.
TEST(ExtendedControlTest, StandardModeOnlyWhereThePortHasAnEcr) {
  struct Case {
    const char* name;
    PortModel::Kind kind;
    uint16_t base;
    uint8_t ecr;
    std::optional<uint8_t> found;
    uint8_t ecrAfter;
    Accesses accesses;
  };
  const Accesses probeFinds = {"out 37A 0D", "in 77A 75", "out 37A 0F", "in 37A CF", "in 77A 75", "in 77A 75",
                               "out 37A 01"};
  const Case cases[] = {
      {"ECP mode left by the firmware", PortModel::Kind::kEcr, 0x378, 0x75, 0x75, 0x15,
       probeFinds + Accesses{"in 77A 75", "out 77A 14", "in 77A 15"}},
      {"PS2 mode", PortModel::Kind::kEcr, 0x278, 0x35, 0x35, 0x15,
       {"out 27A 0D", "in 67A 35", "out 27A 0F", "in 27A CF", "in 67A 35", "in 67A 35", "out 27A 01", "in 67A 35",
        "out 67A 14", "in 67A 15"}},
      {"control register seen again", PortModel::Kind::kAliasing, 0x378, 0x75, std::nullopt, 0x75,
       {"out 37A 0D", "in 77A CD", "out 37A 0F", "in 37A CF", "in 77A CF", "out 37A 01"}},
      {"nothing at base + 0x402", PortModel::Kind::kNothing, 0x378, 0x75, std::nullopt, 0x75,
       {"out 37A 0D", "in 77A FF", "in 77A FF", "out 37A 01"}},
      {"a register that does not take the mode", PortModel::Kind::kStuckEcr, 0x378, 0x75, std::nullopt, 0x75,
       probeFinds + Accesses{"in 77A 75", "out 77A 14", "in 77A 75", "out 77A 75"}},
      {"PCI card", PortModel::Kind::kEcr, 0xD010, 0x75, std::nullopt, 0x75, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PortModel port(c.kind, c.base, c.ecr);
    EXPECT_EQ(EnterStandardMode(port, c.base), c.found);
    EXPECT_EQ(port.accesses, c.accesses);
    EXPECT_EQ(port.Ecr(), c.ecrAfter);
    for (const std::string& access : port.accesses) {
      if (access.rfind(Formatted("out %03X", c.base + 2), 0) == 0) {
        EXPECT_EQ(std::stoi(access.substr(8), nullptr, 16) & 0x01, 1) << access;
      }
    }
    if (c.found) {
      RestoreExtendedControl(port, c.base, *c.found);
      EXPECT_EQ(port.Ecr(), *c.found);
    }
  }
}

}  // namespace

}  // namespace zevode
