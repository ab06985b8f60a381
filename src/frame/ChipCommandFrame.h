#pragma once

#include <functional>

#include "base/StatusCode.h"

namespace zevode {

struct PortBackend;
struct Session;

// An operation on the chip in the socket, run inside the frame.
using ChipOperation = std::function<StatusCode(Session&)>;

// What a front-end adds to the frame of a chip command.
class FrameFrontEnd {
 public:
  virtual ~FrameFrontEnd() = default;
  // Once the selected chip is loaded, before the programmer is touched: the
  // front-end's own checks and its hold on the programmer. False ends the
  // command there (the front-end has said why).
  virtual bool Admit(Session& session) = 0;
  // Around the operation, inside the raised priority: the window locks its
  // controls and unlocks them again.
  virtual void OperationStarts(Session& /*session*/) {}
  virtual void OperationEnded(Session& /*session*/) {}
};

struct FrameOutcome {
  bool Ran = false;         // the operation ran
  StatusCode Result = kOk;  // its result; kLibraryError when the chip could not be loaded
  bool LinkFailed = false;  // an exchange timed out during it
};

// The frame of every chip command, for both front-ends: the selected chip's
// DeviceRecord, the front-end's admission, the simulated chip made to match
// the record, raised priority and one link command around the operation,
// and the priority restored whatever happened. The operation powers the
// chip down itself on every way out.
FrameOutcome RunChipCommand(Session& session, PortBackend& backend, FrameFrontEnd& frontEnd,
                            const ChipOperation& operation);

}  // namespace zevode
