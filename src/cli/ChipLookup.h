#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devices/DeviceCatalog.h"

namespace zevode {

// A chip named on the command line, found in the catalogue of the two lists.
struct ChipChoice {
  int ManufIndex = 0;
  int DeviceIndex = 0;
};

struct ChipMatch {
  std::optional<ChipChoice> Choice;
  std::string Problem;  // the notice when there is no single chip
};

// "AT28C256" or "Atmel/AT28C256", compared with the names as they are
// shown. An exact name wins; otherwise the name is compared without regard
// to case. A name that several manufacturers list
// must be given with its manufacturer; a name that matches nothing gets the
// closest names in the notice.
ChipMatch FindChip(const std::vector<CatalogManufacturer>& catalogue, const std::string& name);

// A manufacturer of the list by name (exact, else without regard to case).
struct ManufacturerMatch {
  std::optional<int> ManufIndex;
  std::string Problem;
};
ManufacturerMatch FindManufacturer(const std::vector<CatalogManufacturer>& catalogue, const std::string& name);

// Up to count of the candidates, closest to name first (edits without
// regard to case; a candidate that contains name counts as one edit away);
// none more than two edits away, or a quarter of the name's length when that
// is more.
std::vector<std::string> ClosestNames(const std::vector<std::string>& candidates, const std::string& name,
                                      size_t count);

}  // namespace zevode
