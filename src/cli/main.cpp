#include <cstdio>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "cli/CancelSignal.h"
#include "cli/Cli.h"

int main(int argc, char* argv[]) {
  using namespace zevode;
  CatchCancelSignals();
  const Terminal terminal{IsTerminal(stdin), IsTerminal(stderr)};
  return RunCli(std::vector<std::string>(argv + 1, argv + argc), terminal, stdout, stderr, stdin);
}
