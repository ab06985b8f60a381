#pragma once

namespace zevode {

class ProgrammerBox;
struct Session;

// What stands behind the port, as far as the chip commands need to know:
// the simulated box when it is there (owned by the session's port), else none.
struct PortBackend {
  ProgrammerBox* SimulatedBox = nullptr;
};

// Obtains access to the parallel port at PortAdress and stores it in
// session.link.Port: the simulated box when [Simulator] Enabled=1, else the
// kernel's ppdev interface, else direct port I/O; otherwise a notice that
// says what to do, and Demo mode. Whichever it is, it is reached only
// through a GuardedPort: no address outside the PortAdress rule is touched.
// Also sets OsKind (0 on Linux) and, when DebugNT is 1, shows the kernel's
// name and release. backend learns whether the simulated box is behind it.
void ObtainPortAccess(Session& session, PortBackend& backend);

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
