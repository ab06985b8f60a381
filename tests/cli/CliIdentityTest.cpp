// "id" and the identity check of "program", "erase" and "verify" through the
// real zevode-cli, against the simulated chips.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliFixture.h"
#include "link/Exchange.h"
#include "support/ShippedData.h"

namespace zevode {

namespace {

// Every shipped chip with a software identity, with the codes of its
// datasheet: the simulated chip built from its library line answers them.
TEST(CliIdentityTest, EveryShippedChipWithAnIdentityMatches) {
  struct Case {
    const char* chip;
    const char* codes;
    const char* maker;
  };
  const Case cases[] = {
      {"AT29C256", "1F DC", "Atmel"},  {"AT29C512", "1F 5D", "Atmel"},  {"AT29C010A", "1F D5", "Atmel"},
      {"AT29C020", "1F DA", "Atmel"},  {"AT29C040A", "1F A4", "Atmel"}, {"SST29EE512", "BF 5D", "SST"},
      {"SST29EE010", "BF 07", "SST"},  {"SST29EE020", "BF 10", "SST"},  {"W29EE011", "DA C1", "Winbond"},
      {"W29C020", "DA 45", "Winbond"},
  };
  CliFixture f;
  f.dir.Write("EEP_LIST.CSV", ReadWholeFile(ShippedDataPath("EEP_LIST.CSV")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    const CliResult result = f.Run({"id", c.chip});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, std::string("Kennung: ") + c.codes + " (" + c.maker + " " + c.chip + ")\nErwartet für " +
                              c.chip + ": " + c.codes + " (" + c.maker + "), passt\n");
    EXPECT_EQ(result.Err, "");
  }
}

// A chip of another maker in the socket ([Simulator] Chip=): "id" says so,
// and nothing writes to it unless the check is switched off.
TEST(CliIdentityTest, AnotherMakersChipIsFoundAndNotWritten) {
  const std::string library =
      ":Atmel;Y\nAT29C010A;DIP32;0;5000;10000;20000;131072;128;3;3;Y\n"
      ":Test;Y\nTINY64;DIP28;0;5000;1000;0;64;1;0;0;Y\n";
  const std::string refusal = "Kennung BF 07 gefunden (SST SST29EE010),\nerwartet 1F D5 (Atmel AT29C010A) !\n";
  const std::string untouched(131072, '\xCC');
  const std::string data(128, '\x5A');
  struct Case {
    const char* name;
    std::string extraIni;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
    bool chipUntouched;
  };
  const Case cases[] = {
      {"id",
       "",
       {"id", "AT29C010A"},
       1,
       "Kennung: BF 07 (SST SST29EE010)\nErwartet für AT29C010A: 1F D5 (Atmel), passt nicht\n",
       "",
       true},
      {"program", "", {"program", "--yes", "AT29C010A", "data.bin"}, 1, "", refusal, true},
      {"erase", "", {"erase", "--yes", "AT29C010A"}, 1, "", refusal, true},
      {"verify", "", {"verify", "--yes", "AT29C010A", "data.bin"}, 1, "", refusal, true},
      {"program with the check switched on",
       "[ZEVode INI-Section]\nIdCheck=1\n",
       {"program", "--yes", "AT29C010A", "data.bin"},
       1,
       "",
       refusal,
       true},
      {"program, --no-id-check",
       "",
       {"program", "--yes", "--quiet", "--no-id-check", "AT29C010A", "data.bin"},
       0,
       "",
       "",
       false},
      {"program, IdCheck=0",
       "[ZEVode INI-Section]\nIdCheck=0\n",
       {"program", "--yes", "--quiet", "AT29C010A", "data.bin"},
       0,
       "",
       "",
       false},
      {"--id-check over IdCheck=0",
       "[ZEVode INI-Section]\nIdCheck=0\n",
       {"program", "--yes", "--id-check", "AT29C010A", "data.bin"},
       1,
       "",
       refusal,
       true},
      {"id of a chip without identity",
       "",
       {"id", "TINY64"},
       2,
       "",
       "TINY64 hat keine Kennung, die dieses Programmiergerät lesen kann !\n",
       true},
      {"id without a programmer",
       "Fault=unplugged\n",
       {"id", "AT29C010A"},
       3,
       "",
       std::string(kTimeOutMessage) + "\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliFixture f;
    f.dir.Write("EEP_LIST.CSV", library);
    const bool simulatorLine = c.extraIni.rfind("Fault=", 0) == 0;
    f.dir.Write("KORVEX.INI", SimulatorIni("Chip=SST29EE010\n" + (simulatorLine ? c.extraIni : "")) +
                                  (simulatorLine ? "" : c.extraIni));
    f.SetChip(untouched);
    f.dir.Write("data.bin", data);

    const CliResult result = f.Run(c.arguments);

    EXPECT_EQ(result.ExitCode, c.exitCode);
    EXPECT_EQ(result.Out, c.out);
    EXPECT_EQ(result.Err, c.err);
    const std::string chip = f.Chip();
    if (c.chipUntouched) {
      EXPECT_TRUE(chip == untouched);
    } else {
      EXPECT_TRUE(chip.substr(0, data.size()) == data);
    }
  }
}

}  // namespace

}  // namespace zevode
