#pragma once
// Turning a command code into the handler of whichever command family
// provides it.

#include <span>
#include <vector>

#include "commands/command_context.h"
#include "commands/sim_context.h"

namespace zev {

using CommandFamily = std::span<const CommandBinding>;

class Dispatcher {
 public:
  explicit Dispatcher(std::vector<CommandFamily> families);

  // Runs the command of args.code. Value-taking codes (50..120) without a
  // value are dropped silently; unknown words and names without a command
  // answer message 16; a command whose family is not in this build says so.
  void Dispatch(SimContext& context, const CommandArgs& args) const;

  CommandHandler Find(CommandCode code) const;

 private:
  std::vector<CommandFamily> families_;
};

// Every command family built into this program; earlier families win when
// two bind the same code.
std::vector<CommandFamily> BuiltInCommandFamilies();

}  // namespace zev
