#pragma once
// What every debugger command gets: the tokenised line and the simulator's
// state. Command families (run control, values, files, map, scripts ...)
// each publish a table of bindings from command code to handler; the
// dispatcher looks a code up in all of them.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_codes.h"

namespace zev {

// Where every line the DEBUG window would show goes: standard output in the
// headless mode, the DEBUG window on screen.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void WriteLine(std::string_view text) = 0;  // one complete line
  virtual void Write(std::string_view text) = 0;      // text without a line end (prompts, echo)
  virtual void Bell() = 0;
};

constexpr int kMaxTokens = 40;
constexpr int kTokenWidth = 16;

// A command line cut into tokens: upper case, each at most 16 characters
// (stored without the blank padding). Token 0 is the command word.
struct CommandTokens {
  int count = 0;
  std::array<std::string, kMaxTokens> text;
};

struct CommandArgs {
  CommandCode code = CommandCode::kNone;  // from the command table
  CommandTokens tokens;
  uint16_t value = 0;         // token 1 (the first argument) through ParseValue
  bool notAValue = true;      // token 1 is missing or not a value
  std::string line;           // the 80-character command line as read
};

struct SimContext;  // commands/sim_context.h: the machine and all command-language state

using CommandHandler = void (*)(SimContext&, const CommandArgs&);

struct CommandBinding {
  CommandCode code;
  CommandHandler handler;
};

}  // namespace zev
