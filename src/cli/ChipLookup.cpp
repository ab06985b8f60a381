#include "cli/ChipLookup.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/DisplayText.h"

namespace zevode {

namespace {

constexpr size_t kSuggestions = 5;

std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Edits from a to b: insertions, deletions, substitutions and swaps of two
// neighbours, the typing slips that a chip name suffers.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

struct Candidate {
  std::string Qualified;  // Manufacturer/Chip
  ChipChoice Choice;
};

// Names from the library are compared as they are shown (a Windows-1252
// name as UTF-8, which is what a terminal types).
std::vector<Candidate> Matching(const std::vector<CatalogManufacturer>& catalogue, const std::string& manufacturer,
                                const std::string& chip, bool ignoreCase) {
  auto same = [ignoreCase](const std::string& stored, const std::string& typed) {
    const std::string shown = DisplayText(stored);
    return ignoreCase ? Lower(shown) == Lower(typed) : shown == typed;
  };
  std::vector<Candidate> found;
  for (size_t m = 0; m < catalogue.size(); ++m) {
    if (!manufacturer.empty() && !same(catalogue[m].Name, manufacturer)) continue;
    const std::vector<std::string>& chips = catalogue[m].Chips;
    for (size_t d = 0; d < chips.size(); ++d) {
      if (!same(chips[d], chip)) continue;
      found.push_back(
          {DisplayText(catalogue[m].Name) + "/" + DisplayText(chips[d]), {static_cast<int>(m), static_cast<int>(d)}});
    }
  }
  return found;
}

// Exact first, then without regard to case; a whole name with a '/' in it
// first as a chip name, then as manufacturer and chip at each '/' (either
// name may hold one).
std::vector<Candidate> Lookup(const std::vector<CatalogManufacturer>& catalogue, const std::string& name) {
  for (const bool ignoreCase : {false, true}) {
    std::vector<Candidate> found = Matching(catalogue, "", name, ignoreCase);
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
      std::vector<Candidate> split = Matching(catalogue, name.substr(0, slash), name.substr(slash + 1), ignoreCase);
      found.insert(found.end(), split.begin(), split.end());
    }
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace

std::vector<std::string> ClosestNames(const std::vector<std::string>& candidates, const std::string& name,
                                      size_t count) {
  const std::string wanted = Lower(name);
  std::vector<std::pair<size_t, std::string>> ranked;
  for (const std::string& candidate : candidates) {
    const std::string lower = Lower(candidate);
    size_t distance = EditDistance(wanted, lower);
    if (!wanted.empty() && lower.find(wanted) != std::string::npos) distance = std::min<size_t>(distance, 1);
    if (distance > std::max<size_t>(2, wanted.size() / 4) || distance >= std::max(wanted.size(), lower.size())) {
      continue;  // too far, or nothing in common
    }
    ranked.emplace_back(distance, candidate);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (const auto& [distance, candidate] : ranked) {
    if (names.size() == count) break;
    if (std::find(names.begin(), names.end(), candidate) == names.end()) names.push_back(candidate);
  }
  return names;
}

ChipMatch FindChip(const std::vector<CatalogManufacturer>& catalogue, const std::string& name) {
  const std::vector<Candidate> found = Lookup(catalogue, name);
  if (found.size() == 1) return {found.front().Choice, {}};
  if (found.size() > 1) {
    std::vector<std::string> names;
    names.reserve(found.size());
    for (const Candidate& candidate : found) names.push_back(candidate.Qualified);
    return {std::nullopt, "Baustein '" + name + "' gibt es mehrfach: " + Joined(names) +
                              "\nBitte als HERSTELLER/NAME angeben."};
  }
  std::vector<std::string> all;
  for (const CatalogManufacturer& manufacturer : catalogue) {
    for (const std::string& chip : manufacturer.Chips) all.push_back(DisplayText(chip));
  }
  const size_t slash = name.rfind('/');
  const std::string wanted = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::vector<std::string> closest = ClosestNames(all, wanted, kSuggestions);
  std::string problem = "Baustein '" + name + "' steht nicht in der Bibliothek.";
  if (!closest.empty()) problem += "\nÄhnliche Namen: " + Joined(closest);
  return {std::nullopt, problem};
}

ManufacturerMatch FindManufacturer(const std::vector<CatalogManufacturer>& catalogue, const std::string& name) {
  for (const bool ignoreCase : {false, true}) {
    for (size_t m = 0; m < catalogue.size(); ++m) {
      const std::string shown = DisplayText(catalogue[m].Name);
      const bool same = ignoreCase ? Lower(shown) == Lower(name) : shown == name;
      if (same) return {static_cast<int>(m), {}};
    }
  }
  std::vector<std::string> names;
  names.reserve(catalogue.size());
  for (const CatalogManufacturer& manufacturer : catalogue) names.push_back(DisplayText(manufacturer.Name));
  const std::vector<std::string> closest = ClosestNames(names, name, kSuggestions);
  std::string problem = "Hersteller '" + name + "' steht nicht in der Bibliothek.";
  if (!closest.empty()) problem += "\nÄhnliche Namen: " + Joined(closest);
  return {std::nullopt, problem};
}

}  // namespace zevode
