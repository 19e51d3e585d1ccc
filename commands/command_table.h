#pragma once
// The debugger's command words and their codes. Aliases share a code; a
// word matches only as written here (no abbreviations).

#include <cstdint>

#include "commands/command_codes.h"
#include <span>
#include <string_view>

namespace zev {

struct CommandName {
  std::string_view name;
  CommandCode code;
  bool hasCommand = true;  // false: the name always answers "No such command."
};

inline constexpr CommandCode kNoCommand = CommandCode::kNone;

// All 117 names in lookup order.
std::span<const CommandName> CommandTable();

// The code of a command word (already upper case), or kNoCommand.
CommandCode LookupCommand(std::string_view word);

// Codes that have a name in the table but no command behind them: they
// always answer "No such command.".
bool IsCodeWithoutCommand(CommandCode code);

// Codes 50..120 take a value as their first argument; a line whose first
// argument is missing or not a value is dropped without a message.
constexpr bool TakesValueArgument(CommandCode code) {
  return static_cast<int>(code) >= 50 && static_cast<int>(code) <= 120;
}

// The first name of a code, for messages; empty when the code has none.
std::string_view CommandNameOf(CommandCode code);

}  // namespace zev
