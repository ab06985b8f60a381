#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/ConsoleFeedback.h"

namespace zevode {

// zevode-cli from its arguments (without the program's name) to its exit
// status: the command's output on out, notices and questions on err, the
// answers from in.
int RunCli(const std::vector<std::string>& arguments, Terminal terminal, std::FILE* out, std::FILE* err,
           std::FILE* in);

// The complete help text.
std::string HelpText();
// The help of one command: its arguments, what it does and the options it
// takes; empty for a name that is no command.
std::string CommandHelpText(const std::string& name);

}  // namespace zevode
