#pragma once
// Cutting a command line into tokens the way the prompt has always done it:
// upper case, separators skipped, each token at most 16 characters.

#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/sim_context.h"

namespace zev {

// The first 80 characters of a typed or script line; the rest is dropped.
std::string CutCommandLine(std::string_view line);

// Letters, digits and . : \ @ * / - + $ ! % _ make up tokens; every other
// character (blank, tab, comma, #, parentheses ...) only separates them.
CommandTokens Tokenize(std::string_view line);

}  // namespace zev
