#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CancelSignal.h"
#include "cli/Cli.h"

int main(int argc, char* argv[]) {
  using namespace zevode;
  CatchCancelSignals();
  const Terminal terminal{::isatty(STDIN_FILENO) == 1, ::isatty(STDERR_FILENO) == 1};
  return RunCli(std::vector<std::string>(argv + 1, argv + argc), terminal, stdout, stderr, stdin);
}
