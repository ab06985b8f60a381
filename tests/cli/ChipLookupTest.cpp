#include "cli/ChipLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ChipCommand.h"

namespace zevode {

namespace {

const std::vector<CatalogManufacturer> kCatalogue = {
    {"Atmel", {"AT28C16", "AT28C64", "AT28C256", "AT29C256"}},
    {"Catalyst", {"CAT28C256", "at28c64"}},
    {"SST", {}},
    {"Win/bond", {"W29C020"}},
};

TEST(ChipLookupTest, NamesAsTheLibraryHasThem) {
  struct Case {
    const char* name;
    std::optional<std::pair<int, int>> choice;
    std::string problem;
  };
  const Case cases[] = {
      {"AT28C256", std::pair{0, 2}, ""},
      {"CAT28C256", std::pair{1, 0}, ""},
      // An exact name wins over the same name in other case.
      {"AT28C64", std::pair{0, 1}, ""},
      {"at28c64", std::pair{1, 1}, ""},
      {"at28c256", std::pair{0, 2}, ""},
      {"Catalyst/AT28C64", std::pair{1, 1}, ""},
      {"Atmel/at28c64", std::pair{0, 1}, ""},
      {"catalyst/CAT28C256", std::pair{1, 0}, ""},
      {"Win/bond/W29C020", std::pair{3, 0}, ""},
      {"At28c64", std::nullopt,
       "Baustein 'At28c64' gibt es mehrfach: Atmel/AT28C64, Catalyst/at28c64\nBitte als HERSTELLER/NAME angeben."},
      {"AT28C265", std::nullopt,
       "Baustein 'AT28C265' steht nicht in der Bibliothek.\nÄhnliche Namen: AT28C256, AT28C16, AT28C64, AT29C256, "
       "CAT28C256"},
      {"Atmel/CAT28C256", std::nullopt,
       "Baustein 'Atmel/CAT28C256' steht nicht in der Bibliothek.\nÄhnliche Namen: CAT28C256, AT28C256, AT29C256"},
      {"27C512", std::nullopt, "Baustein '27C512' steht nicht in der Bibliothek."},
      {"", std::nullopt, "Baustein '' steht nicht in der Bibliothek."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChipMatch match = FindChip(kCatalogue, c.name);
    EXPECT_EQ(match.Problem, c.problem);
    ASSERT_EQ(match.Choice.has_value(), c.choice.has_value());
    if (!c.choice) continue;
    EXPECT_EQ(match.Choice->ManufIndex, c.choice->first);
    EXPECT_EQ(match.Choice->DeviceIndex, c.choice->second);
  }
}

TEST(ChipLookupTest, Manufacturers) {
  EXPECT_EQ(FindManufacturer(kCatalogue, "SST").ManufIndex, 2);
  EXPECT_EQ(FindManufacturer(kCatalogue, "catalyst").ManufIndex, 1);
  const ManufacturerMatch missing = FindManufacturer(kCatalogue, "Atmell");
  EXPECT_FALSE(missing.ManufIndex);
  EXPECT_EQ(missing.Problem, "Hersteller 'Atmell' steht nicht in der Bibliothek.\nÄhnliche Namen: Atmel");
}

TEST(ChipLookupTest, NamesWrittenOnWindowsAreTypedAsShown) {
  // "Müller" and "Ä28C16" as a Windows editor saves them.
  const std::vector<CatalogManufacturer> catalogue = {{"M\xFCller", {"\xC4" "28C16"}}};
  EXPECT_EQ(FindManufacturer(catalogue, "Müller").ManufIndex, 0);
  const ChipMatch match = FindChip(catalogue, "müller/ä28c16");
  EXPECT_EQ(match.Problem, "Baustein 'müller/ä28c16' steht nicht in der Bibliothek.\nÄhnliche Namen: Ä28C16");
  ASSERT_TRUE(FindChip(catalogue, "Müller/Ä28C16").Choice);
  EXPECT_EQ(FindChip(catalogue, "Ä28C16").Choice->DeviceIndex, 0);
}

TEST(ChipLookupTest, ClosestNamesAreFewAndNear) {
  const std::vector<std::string> names = {"AT28C256", "AT28C256", "28C256", "AT29C040A", "X"};
  EXPECT_EQ(ClosestNames(names, "28c256", 5), (std::vector<std::string>{"28C256", "AT28C256"}));
  // A swap of two neighbours is one slip.
  EXPECT_EQ(ClosestNames(names, "AT92C040A", 5), (std::vector<std::string>{"AT29C040A"}));
  EXPECT_EQ(ClosestNames(names, "AT28C256", 1), (std::vector<std::string>{"AT28C256"}));
  EXPECT_EQ(ClosestNames(names, "Q", 5), std::vector<std::string>{});
}

TEST(ChipCommandTest, OutcomeOfAnOperation) {
  struct Case {
    StatusCode result;
    bool linkFailed;
    bool declined;
    bool cancelRequested;
    ExitStatus status;
  };
  const Case cases[] = {
      {kOk, false, false, false, ExitStatus::kSuccess},
      {kVerifyDiffers, false, false, false, ExitStatus::kDiffers},
      {kCancelled, false, false, false, ExitStatus::kDiffers},  // programming stopped at a chip fault
      {kFileError, false, false, false, ExitStatus::kFileError},
      {kWriteFailed, false, false, false, ExitStatus::kFileError},
      {kChipBufferWrite, false, false, false, ExitStatus::kFileError},
      {kChipBufferDelete, false, false, false, ExitStatus::kFileError},
      {kTimeOut, false, false, false, ExitStatus::kNoProgrammer},
      // A header box answered Cancel reports success to the window; here it is a cancel.
      {kOk, false, true, false, ExitStatus::kCancelled},
      {kVerifyDiffers, false, false, true, ExitStatus::kCancelled},
      {kWriteFailed, false, false, true, ExitStatus::kCancelled},
      // A dead link outranks everything: nothing the run did can be trusted.
      {kOk, true, false, false, ExitStatus::kNoProgrammer},
      {kVerifyDiffers, true, false, true, ExitStatus::kNoProgrammer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.result << " " << c.linkFailed << c.declined << c.cancelRequested);
    EXPECT_EQ(OutcomeOf(c.result, c.linkFailed, c.declined, c.cancelRequested), c.status);
  }
}

}  // namespace

}  // namespace zevode
