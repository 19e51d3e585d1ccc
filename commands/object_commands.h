#pragma once
// LOAD, LOADH and UPLOAD (object files), LOADMAP, CLEARMAP, SYMBOL and
// WHEREIS (the debug map and temporary symbols), and the object file named
// on the command line.

#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/sim_context.h"

namespace zev {

// Bindings for codes 3, 6, 20, 23, 37, 38, 39.
std::span<const CommandBinding> ObjectCommandBindings();

// The start-up object file: loaded as LOAD loads it, with its map.
void LoadStartupObject(SimContext& context, const std::string& typedName);

// Word `index` of a command line (0 is the command) in the case it was
// typed; the words after the command are split at blanks and commas only,
// so file names keep their case and every character.
std::string RawArgument(std::string_view line, int index);

// A file name for a command: the one typed after the command, else the
// answer to the prompt (from the keyboard, as the name of a script file
// must not come from the script being replaced).
std::string AskFileName(SimContext& context, const CommandArgs& args, std::string_view prompt);

// "MAP file also loaded" / "No MAP file loaded" after an object load.
void LoadMapBeside(SimContext& context, const std::string& objectName);

}  // namespace zev
