/*
 * Searches the families in the order given and runs the first handler bound to a code. Find
 * returns null when nobody binds it, and Dispatch turns that into a message.
 */
#include "commands/dispatcher.h"

#include <string>

#include "commands/command_table.h"
#include "simcore/sim_errors.h"

namespace zev {

Dispatcher::Dispatcher(std::vector<CommandFamily> families) : families_(std::move(families)) {}

CommandHandler Dispatcher::Find(CommandCode code) const {
  for (const CommandFamily& family : families_)
    for (const CommandBinding& binding : family)
      if (binding.code == code) return binding.handler;
  return nullptr;
}

void Dispatcher::Dispatch(SimContext& context, const CommandArgs& args) const {
  // Tested first, so a value-taking code without a value stays silent even if its name has no
  // command.
  if (TakesValueArgument(args.code) && args.notAValue) return;
  if (args.code == kNoCommand || IsCodeWithoutCommand(args.code)) {
    ReportSimError(context.machine, SimMessage::NoSuchCommand);
    return;
  }
  if (CommandHandler handler = Find(args.code)) {
    handler(context, args);
    return;
  }
  // The name shown is the code's first alias, not necessarily the word typed.
  context.sink.WriteLine(std::string(CommandNameOf(args.code)) +
                         " is not available in this build.");
}

}  // namespace zev
