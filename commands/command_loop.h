#pragma once
// The prompt loop: read a line, cut it into tokens, look up the command,
// read its first argument as a value, dispatch.

#include <span>
#include <string_view>

#include "commands/command_context.h"
#include "commands/dispatcher.h"
#include "commands/sim_context.h"

namespace zev {

// Tokens, code and first-argument value of one command line.
CommandArgs PrepareCommand(const SimContext& context, std::string_view line);

// One command line as if typed at the prompt.
void ExecuteCommandLine(SimContext& context, const Dispatcher& dispatcher, std::string_view line);

// QUIT, EXIT and HELP.
std::span<const CommandBinding> LoopCommandBindings();

// Until QUIT, EXIT or the end of the input.
void RunCommandLoop(SimContext& context, const Dispatcher& dispatcher);

}  // namespace zev
