#pragma once

#include <string>
#include <vector>

#include "base/StatusCode.h"
#include "devices/DeviceLibrary.h"

namespace zevode {

struct Session;

// One manufacturer of the manufacturer list with the chips that its device
// list shows. Its place in the catalogue is its ManufIndex; a chip's place in
// Chips is its DeviceIndex.
struct CatalogManufacturer {
  std::string Name;
  std::vector<std::string> Chips;
};

// The two selection lists in one pass over the library: every enabled
// manufacturer in file order, each with the chips that pass validation in
// file order, exactly as the lists count them (so the positions select the
// same chip through LoadSelectedDevice). Lines before the first header and
// after a disabled one belong to no list. kOk, or kLibraryError after
// "Kann Bauteilbibliothek nicht öffnen !". With kShowMessages an invalid
// device line shows its validation message, as a list fill does.
StatusCode ReadDeviceCatalog(Session& session, Reporting reporting, std::vector<CatalogManufacturer>& catalogue);

}  // namespace zevode
