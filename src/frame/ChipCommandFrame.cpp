#include "frame/ChipCommandFrame.h"

#include "backend/PortAccess.h"
#include "backend/SimulatedChip.h"
#include "devices/DeviceLibrary.h"
#include "link/LinkCommandScope.h"
#include "platform/Priority.h"
#include "session/Session.h"

namespace zevode {

FrameOutcome RunChipCommand(Session& session, PortBackend& backend, FrameFrontEnd& frontEnd,
                            const ChipOperation& operation) {
  FrameOutcome outcome;
  if (LoadSelectedDevice(session) != kOk) {
    outcome.Result = kLibraryError;
    return outcome;
  }
  if (!frontEnd.Admit(session)) return outcome;
  PrepareSimulatedChip(session, backend.SimulatedBox);

  frontEnd.OperationStarts(session);
  RaisePriority(session.priority);
  {
    LinkCommandScope command(session.link);
    outcome.Result = operation(session);
    outcome.LinkFailed = session.link.LinkFailed;
  }
  outcome.Ran = true;
  RestorePriority(session.priority);
  frontEnd.OperationEnded(session);
  return outcome;
}

}  // namespace zevode
