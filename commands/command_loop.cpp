/*
 * Runs the prompt: a line is cut, tokenised and looked up, its first argument parsed, and the
 * result handed to the dispatcher, with AfterCommand closing each round. The QUIT handler ends the
 * loop only by setting quitRequested, which is tested before the next read.
 */
#include "commands/command_loop.h"

#include <string>

#include "commands/command_table.h"
#include "commands/help_text.h"
#include "commands/object_services.h"
#include "commands/parse_value.h"
#include "commands/tokenizer.h"

namespace zev {
namespace {

// The loop ends; what QUIT leaves behind (eprom.per) is written by the
// program once the loop has returned.
void Quit(SimContext& context, const CommandArgs&) { context.state.quitRequested = true; }

// EXIT shares QUIT's code in the command table, so one binding serves both words.
constexpr CommandBinding kLoopBindings[] = {{CommandCode::kQuit, Quit}};

}  // namespace

std::span<const CommandBinding> LoopCommandBindings() { return kLoopBindings; }

CommandArgs PrepareCommand(const SimContext& context, std::string_view line) {
  CommandArgs args;
  args.line = CutCommandLine(line);
  args.tokens = Tokenize(args.line);
  args.code = args.tokens.count > 0 ? LookupCommand(args.tokens.text[0]) : kNoCommand;
  const ParsedValue first = ParseValue(context, args.tokens, 1);
  args.value = first.value;
  args.notAValue = first.notAValue;
  return args;
}

void ExecuteCommandLine(SimContext& context, const Dispatcher& dispatcher, std::string_view line) {
  dispatcher.Dispatch(context, PrepareCommand(context, line));
  AfterCommand(context);
}

void RunCommandLoop(SimContext& context, const Dispatcher& dispatcher) {
  std::string line;
  while (!context.state.quitRequested) {
    if (!ReadCommandLine(context, line)) break;
    ExecuteCommandLine(context, dispatcher, line);
  }
  // End of input counts as QUIT, so the flag is set whichever way the loop ended.
  context.state.quitRequested = true;
}

}  // namespace zev
