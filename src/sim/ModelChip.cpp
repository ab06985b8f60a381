#include "sim/ModelChip.h"

#include <limits>

namespace zevode {

namespace {

// How long a byte-write chip waits for the next byte of a command sequence
// (the JEDEC sequences allow 150 us between their bytes).
constexpr uint32_t kByteCommandWindow = 150;

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
constexpr uint8_t kDq7 = 0x80;
constexpr uint8_t kDq6 = 0x40;
constexpr uint32_t kJedecA = 0x5555;
constexpr uint32_t kJedecB = 0x2AAA;

bool InRange(uint32_t value, uint32_t low, uint32_t high) { return value >= low && value <= high; }

// Lines that put the levels b on every pin.
bool SameLevels(const SocketLines& a, const SocketLevels& b) {
  return a.TopRegister == b.TopRegister && a.HighRegister == b.HighRegister && a.LineRegister == b.LineRegister &&
         a.LowRegister == b.LowRegister && a.PowerRegister == b.PowerRegister && a.VccMillivolts == b.VccMillivolts &&
         a.VppMillivolts == b.VppMillivolts;
}

}  // namespace

ModelChip::ModelChip(ChipDatasheet model, ChipOptions options)
    : model_(std::move(model)),
      options_(std::move(options)),
      decoder_(model_),
      mask_((1u << AddressLines(model_.Size)) - 1),
      random_(options_.Seed),
      page_(model_.PageSize == 0 ? 1 : model_.PageSize, -1) {
  if (model_.PageSize == 0) model_.PageSize = 1;
  contents_.assign(model_.Size, 0xFF);
  if (options_.Image) kept_ = contents_;
  ReadImage();
  const bool hasProtection = model_.UnlockA != 0;
  protected_ = hasProtection && (model_.FactoryProtected || options_.Fault.Kind == BoxFault::kFactoryProtected);
}

void ModelChip::SetContents(std::vector<uint8_t> contents) {
  contents.resize(model_.Size, 0xFF);
  contents_ = std::move(contents);
}

const ChipPins& ModelChip::PinsFor(const SocketLines& lines) {
  if (!pinsKnown_ || !SameLevels(lines, pinsFrom_)) {
    pins_ = decoder_.Decode(lines);
    pinsFrom_ = {lines.TopRegister,  lines.HighRegister,  lines.LineRegister, lines.LowRegister,
                 lines.PowerRegister, lines.VccMillivolts, lines.VppMillivolts};
    pinsKnown_ = true;
    pinsDriven_ = false;
  }
  return pins_;
}

// The line whose low level makes a write (or programming) pulse.
bool ModelChip::PulseLow(const ChipPins& pins) const {
  if (model_.Pulse == PulseInput::kChipEnable) return pins.ChipEnableLow;
  return pins.ChipEnableLow && pins.WriteEnableLow;
}

void ModelChip::Drive(const SocketLines& lines) {
  const uint64_t now = lines.ClockMicroseconds;
  if (supplied_) Advance(now);
  // The same levels on every pin as at the last drive: no edge, no new
  // condition, nothing to decode; only the chip's timers ran on.
  if (pinsDriven_ && SameLevels(lines, pinsFrom_)) return;
  const ChipPins pins = PinsFor(lines);
  pinsDriven_ = true;
  CheckElectrical(pins, now);

  const bool supplied = InRange(pins.Vcc, model_.VccMin, model_.VccMax);
  if (supplied_ && !supplied) PowerLost();
  if (!supplied_ && supplied) ReadImage();
  if (supplied_ != supplied && options_.Log) options_.Log->SupplySwitched(supplied, now);
  supplied_ = supplied;

  const bool pulseLow = PulseLow(pins);
  if (!supplied) {
    const bool writeAttempt = !pins.OutputEnableLow && (model_.Pulse == PulseInput::kWriteEnable || pins.Vpp > 0);
    Record(ChipViolationKind::kWriteUnpowered, pulseLow && !rawPulseLow_ && writeAttempt, now);
  } else if (pulseLow && !pulseLow_) {
    PulseStarts(pins, now);
  } else if (pulseLow) {
    PulseGoesOn(pins);
  } else if (pulseLow_) {
    PulseEnds(lines, now);
  }
  if (supplied && pins.OutputEnableLow && !outputLow_ && phase_ != Phase::kIdle) toggle_ ^= kDq6;
  pulseLow_ = supplied && pulseLow;
  rawPulseLow_ = pulseLow;
  outputLow_ = pins.OutputEnableLow;
}

std::optional<uint8_t> ModelChip::DataOutput(const SocketLines& lines) {
  const ChipPins& pins = PinsFor(lines);
  if (!supplied_ || !pins.ChipEnableLow || !pins.OutputEnableLow) return std::nullopt;
  Advance(lines.ClockMicroseconds);
  if (phase_ != Phase::kIdle) {
    // DATA polling: the last byte written with DQ7 complemented.
    uint8_t status = static_cast<uint8_t>(lastByte_ ^ kDq7);
    if (model_.ToggleBit) status = static_cast<uint8_t>((status & ~kDq6) | ((lastByte_ ^ toggle_) & kDq6));
    return status;
  }
  if (idMode_) return (pins.Address & 1) == 0 ? model_.IdMaker : model_.IdDevice;
  return ReadCell(pins.Address);
}

uint8_t ModelChip::ReadCell(uint32_t address) const {
  address &= mask_;
  if (address >= contents_.size()) return 0xFF;  // lines beyond a size that is no power of two
  uint8_t value = contents_[address];
  if (options_.Fault.Kind == BoxFault::kStuckBit && options_.Fault.Address == address) {
    value = static_cast<uint8_t>(value & ~options_.Fault.Mask);  // the cells read as 0
  }
  return value;
}

void ModelChip::CheckElectrical(const ChipPins& pins, uint64_t now) {
  Record(ChipViolationKind::kVppAboveLimit, pins.Vpp > model_.VppLimit, now);
  Record(ChipViolationKind::kVppWithoutSupply, pins.Vpp > 0 && pins.Vcc == 0, now);
  Record(ChipViolationKind::kSupplyAboveLimit, pins.Vcc > model_.VccLimit, now);
  Record(ChipViolationKind::kWrongSupplySwitch, pins.WrongSwitch, now);
}

// A condition counts once when it begins, however long it stands.
void ModelChip::Record(ChipViolationKind kind, bool condition, uint64_t now) {
  bool& active = violationActive_[static_cast<size_t>(kind)];
  if (condition && !active) {
    violations_.push_back({kind, now});
    if (options_.Log) options_.Log->Violated(violations_.back());
  }
  active = condition;
}

uint64_t ModelChip::Stretched(uint32_t duration) const {
  if (options_.Fault.Kind == BoxFault::kSlowChip) return static_cast<uint64_t>(duration) * kSlowChipFactor;
  return duration;
}

// Lets the chip's own timers run up to now.
void ModelChip::Advance(uint64_t now) {
  // A byte-write chip has no load window, but a byte held as the possible
  // start of a command sequence must still be written when nothing follows.
  const uint32_t commandWindow = model_.LoadWindow > 0 ? model_.LoadWindow : kByteCommandWindow;
  if (commandCount_ > 0 && now > lastCommandTime_ + commandWindow) {
    FlushCommands(lastCommandTime_);
  }
  if (phase_ == Phase::kLoading && now >= lastByteTime_ + model_.LoadWindow) {
    StartCycle(lastByteTime_ + model_.LoadWindow, Cycle::kPage, model_.WriteTime);
  }
  if (phase_ == Phase::kWriting && now >= cycleEnd_) Commit();
}

// Without supply every load, cycle and pending command is lost; what the
// cells hold and the protection state stay. The image is kept now, when
// the cells changed.
void ModelChip::PowerLost() {
  phase_ = Phase::kIdle;
  commandCount_ = 0;
  protectAfter_.reset();
  authorized_ = false;
  pulseLow_ = false;
  idMode_ = false;
  if (options_.Image && contents_ != kept_ && options_.Image->Keep(contents_)) kept_ = contents_;
}

// The image changed while the chip was out of supply: as a chip taken out
// and written elsewhere, it holds what the image holds now.
void ModelChip::ReadImage() {
  if (!options_.Image) return;
  if (std::optional<std::vector<uint8_t>> read = options_.Image->ReadIfChanged(model_.Size)) {
    contents_ = std::move(*read);
    kept_ = contents_;
  }
}

void ModelChip::PulseStarts(const ChipPins& pins, uint64_t now) {
  pulse_ = Pulse{};
  pulse_.Start = now;
  pulse_.Address = pins.Address & mask_;  // latched at the later falling edge
  PulseGoesOn(pins);
}

void ModelChip::PulseGoesOn(const ChipPins& pins) {
  if (pins.OutputEnableLow) pulse_.Inhibited = true;
  if (model_.EraseTime == 0 || !InRange(pins.Vpp, model_.EraseVppMin, model_.EraseVppMax)) pulse_.EraseLevel = false;
  if (!InRange(pins.Vpp, model_.ProgramVppMin, model_.ProgramVppMax)) pulse_.ProgramLevel = false;
}

// Data is latched at the first rising edge.
void ModelChip::PulseEnds(const SocketLines& lines, uint64_t now) {
  const uint64_t held = now - pulse_.Start;
  const bool never = options_.Fault.Kind == BoxFault::kNeverCompletes;
  if (pulse_.EraseLevel) {
    if (!never && held >= Stretched(model_.EraseTime)) contents_.assign(model_.Size, 0xFF);
    return;
  }
  if (pulse_.Inhibited) return;
  const uint8_t data = lines.DataRegister;
  switch (model_.Family) {
    case ChipFamily::kHighVoltage: {
      // As the datasheets say: a byte takes only with the programming voltage
      // standing through a pulse of the full length. Without it the chip
      // merely sits in its output-disable or standby state.
      const bool taken = pulse_.ProgramLevel && !never && held >= Stretched(model_.WriteTime);
      if (taken && pulse_.Address < contents_.size()) contents_[pulse_.Address] &= data;
      return;
    }
    case ChipFamily::kEeprom:
    case ChipFamily::kPageFlash:
      AcceptWrite(pulse_.Address, data, now);
      return;
  }
}

void ModelChip::AcceptWrite(uint32_t address, uint8_t data, uint64_t now) {
  if (phase_ == Phase::kWriting) return;  // busy: inputs are ignored
  const bool understandsCommands =
      model_.UnlockA != 0 || model_.CommandEraseTime > 0 || model_.IdEntry != IdSequence::kNone;
  if (!understandsCommands) {
    LoadByte(address, data, now);
    return;
  }
  commands_[commandCount_++] = {address, data};
  lastCommandTime_ = now;
  const Command command = MatchCommands();
  switch (command) {
    case Command::kPartial:
      return;
    case Command::kEnable:
      commandCount_ = 0;
      protectAfter_ = true;
      StartLoad(now);
      return;
    case Command::kDisable:
      commandCount_ = 0;
      protectAfter_ = false;
      StartLoad(now);
      return;
    case Command::kErase:
      commandCount_ = 0;
      StartCycle(now, Cycle::kErase, model_.CommandEraseTime);
      return;
    case Command::kIdEntry:
    case Command::kIdExit:
      commandCount_ = 0;
      idMode_ = command == Command::kIdEntry;
      return;
    case Command::kNone:
      FlushCommands(now);
      return;
  }
}

// The held bytes against the command sequences the chip knows.
ModelChip::Command ModelChip::MatchCommands() const {
  const uint32_t a = (model_.UnlockA != 0 ? model_.UnlockA : kJedecA) & mask_;
  const uint32_t b = (model_.UnlockB != 0 ? model_.UnlockB : kJedecB) & mask_;
  const std::array<Write, 5> lead = {Write{a, 0xAA}, Write{b, 0x55}, Write{a, 0x80}, Write{a, 0xAA}, Write{b, 0x55}};
  const bool sdp = model_.UnlockA != 0;
  for (size_t i = 0; i < commandCount_; ++i) {
    const Write& held = commands_[i];
    if (i != 2 && i < 5) {
      if (held.Address != lead[i].Address || held.Data != lead[i].Data) return Command::kNone;
    } else if (i == 2) {
      if (held.Address != a) return Command::kNone;
      if (held.Data == 0xA0 && sdp) return Command::kEnable;
      if (held.Data == 0x90 && TakesIdEntry(IdSequence::kThreeByte)) return Command::kIdEntry;
      if (held.Data == 0xF0 && model_.IdEntry != IdSequence::kNone) return Command::kIdExit;
      if (held.Data != 0x80) return Command::kNone;
    } else {
      if (held.Address != a) return Command::kNone;
      if (held.Data == 0x20 && sdp && model_.CanUnprotect) return Command::kDisable;
      if (held.Data == 0x10 && model_.CommandEraseTime > 0) return Command::kErase;
      if (held.Data == 0x60 && TakesIdEntry(IdSequence::kSixByte)) return Command::kIdEntry;
      return Command::kNone;
    }
  }
  return Command::kPartial;
}

bool ModelChip::TakesIdEntry(IdSequence entry) const {
  return model_.IdEntry == entry || model_.IdEntry == IdSequence::kEither;
}

// Held bytes that did not make a command are ordinary writes; a last 0xAA
// at the first command address may begin a new sequence.
void ModelChip::FlushCommands(uint64_t now) {
  const size_t count = commandCount_;
  commandCount_ = 0;
  const uint32_t a = (model_.UnlockA != 0 ? model_.UnlockA : kJedecA) & mask_;
  const Write last = commands_[count - 1];
  const bool restart = count > 1 && last.Address == a && last.Data == 0xAA;
  // In the identification mode the chip takes no data.
  for (size_t i = 0; !idMode_ && i + (restart ? 1 : 0) < count; ++i) {
    if (phase_ == Phase::kWriting) break;
    LoadByte(commands_[i].Address, commands_[i].Data, now);
  }
  if (restart && phase_ != Phase::kWriting) {
    commands_[0] = last;
    commandCount_ = 1;
    lastCommandTime_ = now;
  }
}

void ModelChip::StartLoad(uint64_t now) {
  phase_ = Phase::kLoading;
  authorized_ = true;
  store_ = true;
  bytesLoaded_ = 0;
  lastByteTime_ = now;
}

void ModelChip::LoadByte(uint32_t address, uint8_t data, uint64_t now) {
  if (phase_ == Phase::kIdle) {
    phase_ = Phase::kLoading;
    authorized_ = false;
    bytesLoaded_ = 0;
  }
  if (bytesLoaded_ == 0) {
    // While protected, a load that no command opened is a pseudo write.
    store_ = !protected_ || authorized_;
    pageBase_ = address & ~(model_.PageSize - 1);
    page_.assign(model_.PageSize, -1);
  }
  // All bytes of one load go to the page of the first.
  page_[address & (model_.PageSize - 1)] = data;
  ++bytesLoaded_;
  lastByte_ = data;
  lastByteTime_ = now;
  if (model_.PageSize == 1) StartCycle(now, Cycle::kPage, model_.WriteTime);
}

void ModelChip::StartCycle(uint64_t at, Cycle cycle, uint32_t duration) {
  phase_ = Phase::kWriting;
  cycle_ = cycle;
  if (cycle == Cycle::kErase) lastByte_ = 0xFF;
  cycleEnd_ = options_.Fault.Kind == BoxFault::kNeverCompletes ? kNever : at + Stretched(duration);
}

void ModelChip::Commit() {
  if (cycle_ == Cycle::kErase) {
    contents_.assign(model_.Size, 0xFF);
  } else if (store_ && bytesLoaded_ > 0) {
    for (uint32_t offset = 0; offset < model_.PageSize; ++offset) {
      const uint32_t address = (pageBase_ + offset) & mask_;
      if (address >= contents_.size()) continue;
      if (page_[offset] >= 0) {
        contents_[address] = static_cast<uint8_t>(page_[offset]);
        continue;
      }
      switch (model_.Unloaded) {
        case UnloadedBytes::kKept:
          break;
        case UnloadedBytes::kErased:
          contents_[address] = 0xFF;
          break;
        case UnloadedBytes::kUndefined:
          contents_[address] = static_cast<uint8_t>(random_());
          break;
      }
    }
  }
  if (protectAfter_) protected_ = *protectAfter_;
  protectAfter_.reset();
  authorized_ = false;
  phase_ = Phase::kIdle;
}

}  // namespace zevode
