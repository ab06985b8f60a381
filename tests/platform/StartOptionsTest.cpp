#include "platform/StartOptions.h"

#include <gtest/gtest.h>

namespace zevode {

namespace {

TEST(StartOptionsTest, ReadsItsOwnOptionsAndRefusesAnyOther) {
  struct Case {
    std::vector<std::string> arguments;
    const char* directory;
    bool userDirectory;
    bool simulator;
    bool help;
    bool version;
    const char* error;
  };
  const Case cases[] = {
      {{}, "", false, false, false, false, ""},
      {{"--dir", "/srv/roms"}, "/srv/roms", false, false, false, false, ""},
      {{"--dir=work"}, "work", false, false, false, false, ""},
      {{"--dir", "a", "--dir", "b"}, "b", false, false, false, false, ""},  // the last one counts
      {{"--dir", "--simulator"}, "--simulator", false, false, false, false, ""},  // DIR is taken as given
      {{"--user-dir", "--simulator"}, "", true, true, false, false, ""},
      {{"--simulator", "-platform", "offscreen"}, "", false, true, false, false, "Unbekannte Option '-platform'."},
      {{"--bogus"}, "", false, false, false, false, "Unbekannte Option '--bogus'."},
      {{"--simualtor"}, "", false, false, false, false, "Unbekannte Option '--simualtor'."},
      {{"--user-dir", "-style=Fusion"}, "", true, false, false, false, "Unbekannte Option '-style=Fusion'."},
      {{"-h"}, "", false, false, true, false, ""},
      {{"--help", "--version"}, "", false, false, true, true, ""},
      {{"rom.bin"}, "", false, false, false, false, "Unbekanntes Argument 'rom.bin'."},
      {{"--dir"}, "", false, false, false, false, "Nach --dir fehlt das Verzeichnis."},
      {{"--dir="}, "", false, false, false, false, "Nach --dir fehlt das Verzeichnis."},
      {{"--dir", ""}, "", false, false, false, false, "Nach --dir fehlt das Verzeichnis."},
      {{"--dir", "x", "--user-dir"}, "x", true, false, false, false, "--dir und --user-dir schließen einander aus."},
      {{"--user-dir", "--dir=x"}, "x", true, false, false, false, "--dir und --user-dir schließen einander aus."},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += "[" + argument + "]";
    SCOPED_TRACE(line);
    const StartOptions options = ParseStartOptions(c.arguments);
    EXPECT_EQ(options.Directory, c.directory);
    EXPECT_EQ(options.UserDirectory, c.userDirectory);
    EXPECT_EQ(options.Simulator, c.simulator);
    EXPECT_EQ(options.Help, c.help);
    EXPECT_EQ(options.Version, c.version);
    EXPECT_EQ(options.Error, c.error);
  }
}

}  // namespace

}  // namespace zevode
