#include "devices/DeviceCatalog.h"

#include "session/DeviceRecord.h"

namespace zevode {

StatusCode ReadDeviceCatalog(Session& session, Reporting reporting, std::vector<CatalogManufacturer>& catalogue) {
  catalogue.clear();
  DeviceLibrary library(session);
  if (library.Open() != kOk) return kLibraryError;
  LibraryLine line;
  DeviceRecord record;
  // Whether the lines below the last header belong to its list (the last one).
  bool listed = false;
  while (library.ReadLine(line)) {
    if (line.IsHeader()) {
      listed = line.IsEnabled();
      if (listed) catalogue.push_back(CatalogManufacturer{line.ManufacturerName(), {}});
      continue;
    }
    if (!listed || !line.IsEnabled()) continue;
    if (ParseDeviceLine(session, line, record, reporting) == kOk) catalogue.back().Chips.push_back(record.ChipName);
  }
  return kOk;
}

}  // namespace zevode
