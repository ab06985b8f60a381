#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/PortIo.h"
#include "platform/PortDriver.h"
#include "platform/PpdevPort.h"

namespace zevode {

class ProgrammerBox;
struct Session;
class RawIo;

// How the real port is reached: the kernel's ppdev, and the processor's own
// port instructions for raw I/O; and the system's detection, which on
// Windows also makes the port driver grant the instructions. Tests put models
// in their place.
struct PortOpeners {
  std::function<PpdevResult(const PpdevPort::Where& where, uint16_t base, std::unique_ptr<PortIo>& port)> Ppdev;
  RawIo* Raw = nullptr;
  std::function<SystemDetection(int debugNt, bool portNeeded)> DetectSystem = DetectThisSystem;
};

// ppdev and the processor's port instructions.
PortOpeners SystemPortOpeners();

// What stands behind the port, as far as the chip commands need to know:
// the simulated box when it is there (owned by the session's port), else none.
struct PortBackend {
  ProgrammerBox* SimulatedBox = nullptr;
};

// Obtains access to the parallel port at PortAdress and stores it in
// session.link.Port: the simulated box when [Simulator] Enabled=1, else the
// kernel's ppdev interface, else direct port I/O where ppdev cannot serve
// the port at all (never when it is busy: then another driver or program
// owns it) and the port is a parallel port; otherwise a notice that says
// what to do, and Demo mode. Whichever it is, it is reached only
// through a GuardedPort: no address outside the PortAdress rule is touched.
// First the system's detection: it sets OsKind (0 on Linux) and shows its
// notices; on Windows, unless the simulated box is on, it makes the port
// driver grant the port or enters Demo mode (then no port is opened). When
// DebugNT is 1 the system's name text ends it all (on Linux the kernel's name
// and release). backend learns whether the simulated box is behind it.
void ObtainPortAccess(Session& session, PortBackend& backend);
void ObtainPortAccess(Session& session, PortBackend& backend, const PortOpeners& openers);

// The key of the marker that stands for "a command drives this box" (see
// WindowMarker::HoldBox): a simulated box by its chip image, which lives in
// its working directory, so that boxes of two directories never block each
// other; a real port by its address alone, so that every session of the
// user sees it. Reads the settings silently when port access was not yet
// obtained.
std::string BoxMarkerKey(Session& session, const PortBackend& backend);

// Another program holds that marker: its exchanges must not meet ours.
inline constexpr const char* kProgrammerBusyNotice =
    "Der Brenner ist belegt: ein anderes ZEVode arbeitet gerade mit ihm !";

inline constexpr const char* kNoPortAccessNotice =
    "Kein Zugriff auf die parallele Schnittstelle 0x%X !\n%s\n\n"
    "Abhilfe:\n"
    "- Module laden: sudo modprobe parport_pc ppdev\n"
    "- Benutzer in die Gruppe 'lp' aufnehmen: sudo usermod -aG lp <Benutzer>\n"
    "  (danach neu anmelden)\n"
    "- Belegt der Druckertreiber 'lp' den Port: sudo rmmod lp\n"
    "- Portadresse in den PREFS prüfen (siehe /proc/sys/dev/parport)\n"
    "- Ohne Brenner: den simulierten Brenner einschalten,\n"
    "  [Simulator] Enabled=1 in 'KORVEX.INI'\n\n"
    "Programm geht in den Demomodus.";

// Shown at the first access to a PortAdress that the rule refuses (it came
// from the preferences dialog); %X is the address.
inline constexpr const char* kPortAddressRefusedNotice =
    "Kein Zugriff auf die parallele Schnittstelle 0x%X !\n"
    "Die Adresse liegt nicht zwischen 0x200 und 0x400,\n"
    "und das System meldet dort keinen Parallelport.\n\n"
    "Abhilfe:\n"
    "- Portadresse in den PREFS prüfen (siehe /proc/sys/dev/parport)";

}  // namespace zevode
