#pragma once

#include "sim/ChipDatasheet.h"

namespace zevode {

class ProgrammerBox;
struct DeviceRecord;
struct Session;

// With the simulated box behind the port (box): makes the chip in its socket
// match what the command about to run expects. Called right after the
// DeviceRecord was loaded; does nothing on a real port (box none).
//  - [Simulator] Chip=<model name>: the named datasheet model is inserted
//    when the socket is empty and then stays, whatever the selection.
//  - Chip=auto (or a name that no model has): a chip built from the
//    DeviceRecord. The chip in the socket stays, with its contents and its
//    protection state, when it was built from an equal record; any other
//    chip is replaced.
// A newly inserted chip reads its contents from the Image file (a relative
// path is taken from the settings directory), reads them again at a
// power-up when the file changed meanwhile, and writes them back when its
// supply is switched off and its contents changed. An Image that is not a
// regular file is refused with a notice: the chip starts erased and is
// never written.
void PrepareSimulatedChip(Session& session, ProgrammerBox* box);

// The chip that a device line describes: package, size, page, write and
// erase times, protection codes, supply and programming voltage from the
// record; the software identity of the datasheet model of the same name
// (none without one); the family from the record's method (Winbond's sector flash,
// named W..., leaves unloaded sector bytes 0xFF and loads within 200 us).
// A high-voltage chip gets its kind's true pin-out and programs only as its datasheet says:
// with 12 to 13 V on its programming pin, pulsed on /PGM or, for 28-pin
// chips of 32 and 64 KB, on /CE. Size and page are held at what the box's
// 20 address lines reach (1 MB).
ChipDatasheet DatasheetFromDevice(const DeviceRecord& device);

}  // namespace zevode
