#include "backend/PortAccess.h"

#include <memory>

#include "backend/GuardedPort.h"
#include "base/Format.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "platform/PpdevPort.h"
#include "platform/Priority.h"
#include "platform/RawPort.h"
#include "backend/SimulatorSettings.h"
#include "sim/ProgrammerBox.h"

namespace zevode {

namespace {

std::string Reason(PpdevResult result, const std::string& device) {
  switch (result) {
    case PpdevResult::kNotReported:
      return "Das System meldet an dieser Adresse keinen Parallelport.";
    case PpdevResult::kNoDevice:
      return Formatted("'%s' fehlt (Modul ppdev nicht geladen ?).", device.c_str());
    case PpdevResult::kNoPermission:
      return Formatted("'%s' darf nicht geöffnet werden (keine Berechtigung).", device.c_str());
    case PpdevResult::kBusy:
      return Formatted("'%s' ist von einem anderen Treiber oder Programm belegt.", device.c_str());
    case PpdevResult::kFailed:
    case PpdevResult::kOpened:
      break;
  }
  return Formatted("'%s' kann nicht benutzt werden.", device.c_str());
}

void UseSimulatedBox(Session& session, PortBackend& backend, BoxConfig config) {
  // The exchange trace is for tests; a running program would only grow it
  // with every exchange.
  config.KeepTrace = false;
  auto box = std::make_unique<ProgrammerBox>(std::move(config));
  backend.SimulatedBox = box.get();
  session.link.Port = std::make_unique<GuardedPort>(session, std::move(box));
}

// ppdev first, since it needs no privilege and shares the port politely;
// direct I/O for a root process on a port that ppdev does not serve. A busy
// port belongs to someone else: raw I/O would bypass the kernel's
// arbitration exactly then.
void UseRealPort(Session& session, const PortOpeners& openers) {
  const Environment& environment = session.environment;
  const auto base = static_cast<uint16_t>(session.settings.PortAdress);
  const PpdevPort::Where where{environment.DevDirectory, environment.ProcDirectory, kClaimDeadline};
  std::unique_ptr<PortIo> ppdev;
  const PpdevResult result = openers.Ppdev(where, base, ppdev);
  if (result == PpdevResult::kOpened) {
    session.link.Port = std::make_unique<GuardedPort>(session, std::move(ppdev));
    return;
  }
  if (environment.RawPortsAllowed && openers.Raw != nullptr && result != PpdevResult::kBusy) {
    if (std::unique_ptr<RawPort> raw = RawPort::Open(*openers.Raw, environment.ProcDirectory, base)) {
      session.link.Port = std::make_unique<GuardedPort>(session, std::move(raw));
      return;
    }
  }
  const std::string reason = Reason(result, PpdevPort::DevicePath(where, base));
  PlainNotice(session, Formatted(kNoPortAccessNotice, session.settings.PortAdress, reason.c_str()));
  session.DemoMode = true;
}

}  // namespace

PortOpeners SystemPortOpeners() {
  PortOpeners openers;
  openers.Ppdev = [](const PpdevPort::Where& where, uint16_t base, std::unique_ptr<PortIo>& port) {
    std::unique_ptr<PpdevPort> opened;
    const PpdevResult result = PpdevPort::Open(where, base, opened);
    port = std::move(opened);
    return result;
  };
  openers.Raw = &MachineRawIo();
  return openers;
}

void ObtainPortAccess(Session& session, PortBackend& backend) {
  ObtainPortAccess(session, backend, SystemPortOpeners());
}

std::string BoxMarkerKey(Session& session, const PortBackend& backend) {
  const std::string& scope = session.environment.BoxMarkerScope;
  if (backend.SimulatedBox != nullptr) return scope + "sim:" + backend.SimulatedBox->Config().Image;
  if (session.link.Port == nullptr) {
    const SimulatorSettings simulator = LoadSimulatorSettings(session, true);
    if (simulator.Enabled) return scope + "sim:" + simulator.Box.Image;
  }
  return scope + Formatted("port:0x%X", session.settings.PortAdress);
}

void ObtainPortAccess(Session& session, PortBackend& backend, const PortOpeners& openers) {
  NoteNormalPriority(session.priority);
  session.link.Port.reset();
  backend.SimulatedBox = nullptr;

  const SimulatorSettings simulator = LoadSimulatorSettings(session);
  // The simulated box needs no port driver.
  const SystemDetection system = openers.DetectSystem(session.settings.DebugNT, !simulator.Enabled);
  session.OsKind = system.OsKind;
  session.priority.OsKind = system.OsKind;
  for (const std::string& notice : system.Notices) PlainNotice(session, notice);
  if (system.DemoMode) {
    session.DemoMode = true;
  } else if (simulator.Enabled) {
    UseSimulatedBox(session, backend, simulator.Box);
  } else {
    UseRealPort(session, openers);
  }
  if (session.settings.DebugNT == 1 && system.ShowNameText) PlainNotice(session, system.NameText);
}

}  // namespace zevode
