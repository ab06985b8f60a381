#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sim/BoxConfig.h"
#include "sim/ChipDatasheet.h"
#include "sim/ChipImage.h"
#include "sim/ChipLog.h"
#include "sim/SocketChip.h"
#include "sim/SocketPins.h"

namespace zevode {

// What of the socket lines reaches a pin: the data register and the clock
// reach none.
struct SocketLevels {
  uint8_t TopRegister = 0;
  uint8_t HighRegister = 0;
  uint8_t LineRegister = 0;
  uint8_t LowRegister = 0;
  uint8_t PowerRegister = 0;
  uint32_t VccMillivolts = 0;
  uint32_t VppMillivolts = 0;
};

struct ChipOptions {
  FaultSetting Fault;      // the chip faults (never-completes, slow-chip, stuck-bit, factory-protected)
  // Read at insertion and, when it changed meanwhile, at each power-up; kept
  // at a power-down that finds the contents changed. None: the contents are
  // not kept between runs.
  std::shared_ptr<ChipImage> Image;
  uint32_t Seed = 0x2E5EED;  // source of the bytes that an Atmel sector write leaves undefined
  // Told each switch of the supply and each misuse as it begins. None: nobody watches.
  std::shared_ptr<ChipLog> Log;
};

// Write and erase times are this many times the datasheet's with the slow-chip fault.
inline constexpr uint32_t kSlowChipFactor = 4;

// A chip in the socket that behaves as its datasheet model says: it decodes
// its pins from the register bits, works only while supplied within its
// tolerance, drives the data lines with /CE and /OE low, and runs its write
// and erase cycles on the box's clock.
class ModelChip : public SocketChip {
 public:
  explicit ModelChip(ChipDatasheet model, ChipOptions options = {});

  void Drive(const SocketLines& lines) override;
  std::optional<uint8_t> DataOutput(const SocketLines& lines) override;

  // Observation.
  const ChipDatasheet& Datasheet() const { return model_; }
  const std::vector<uint8_t>& Contents() const { return contents_; }
  bool Protected() const { return protected_; }
  bool Supplied() const { return supplied_; }
  bool Busy() const { return phase_ != Phase::kIdle; }
  bool InIdMode() const { return idMode_; }
  const std::vector<ChipViolation>& Violations() const { return violations_; }

  // Set-up, as a chip found in a drawer.
  void SetContents(std::vector<uint8_t> contents);
  void SetProtected(bool on) { protected_ = on; }

 private:
  enum class Phase { kIdle, kLoading, kWriting };
  enum class Cycle { kPage, kErase };
  enum class Command { kNone, kPartial, kEnable, kDisable, kErase, kIdEntry, kIdExit };
  struct Write {
    uint32_t Address;
    uint8_t Data;
  };
  struct Pulse {
    uint64_t Start = 0;
    uint32_t Address = 0;
    bool Inhibited = false;     // /OE was low during the pulse
    bool EraseLevel = true;     // the erase voltage stood throughout
    bool ProgramLevel = true;   // the programming voltage stood throughout
  };

  const ChipPins& PinsFor(const SocketLines& lines);
  bool PulseLow(const ChipPins& pins) const;
  void CheckElectrical(const ChipPins& pins, uint64_t now);
  void Record(ChipViolationKind kind, bool condition, uint64_t now);
  void Advance(uint64_t now);
  void PowerLost();
  void ReadImage();
  void PulseStarts(const ChipPins& pins, uint64_t now);
  void PulseGoesOn(const ChipPins& pins);
  void PulseEnds(const SocketLines& lines, uint64_t now);
  void AcceptWrite(uint32_t address, uint8_t data, uint64_t now);
  Command MatchCommands() const;
  bool TakesIdEntry(IdSequence entry) const;
  void FlushCommands(uint64_t now);
  void LoadByte(uint32_t address, uint8_t data, uint64_t now);
  void StartLoad(uint64_t now);
  void StartCycle(uint64_t at, Cycle cycle, uint32_t duration);
  void Commit();
  uint64_t Stretched(uint32_t duration) const;
  uint8_t ReadCell(uint32_t address) const;

  ChipDatasheet model_;
  ChipOptions options_;
  SocketDecoder decoder_;
  // The pins of the last lines decoded: the data read that follows a
  // register write finds them here.
  ChipPins pins_;
  SocketLevels pinsFrom_;
  bool pinsKnown_ = false;
  // The pins are those of the last Drive: a drive with the same levels
  // changes nothing.
  bool pinsDriven_ = false;
  uint32_t mask_;
  std::vector<uint8_t> contents_;
  std::vector<uint8_t> kept_;  // the contents as the image last held them
  bool protected_ = false;
  std::vector<ChipViolation> violations_;
  std::array<bool, 5> violationActive_{};
  std::mt19937 random_;

  bool supplied_ = false;
  bool pulseLow_ = false;     // a pulse the supplied chip is taking
  bool rawPulseLow_ = false;  // the pulse lines, supplied or not
  bool outputLow_ = false;
  Pulse pulse_;

  Phase phase_ = Phase::kIdle;
  Cycle cycle_ = Cycle::kPage;
  uint64_t lastByteTime_ = 0;
  uint64_t cycleEnd_ = 0;
  uint8_t lastByte_ = 0xFF;
  uint8_t toggle_ = 0;
  bool store_ = true;                  // the load will be stored (not a protected pseudo write)
  bool authorized_ = false;            // a command sequence opened this load
  std::optional<bool> protectAfter_;   // protection state at the end of the cycle
  uint32_t pageBase_ = 0;
  uint32_t bytesLoaded_ = 0;
  std::vector<int16_t> page_;          // loaded bytes of the page, -1 where none
  std::array<Write, 6> commands_{};
  size_t commandCount_ = 0;
  uint64_t lastCommandTime_ = 0;
  bool idMode_ = false;                // reads answer the product identity
};

}  // namespace zevode
