#pragma once
// SCRIPT and WAIT, and startup.05k.

#include <filesystem>
#include <span>

#include "commands/command_context.h"
#include "commands/sim_context.h"

namespace zev {

// Bindings for codes 14 and 99.
std::span<const CommandBinding> ScriptCommandBindings();

// Makes the file the running script (startup.05k at start-up).
void OpenStartupScript(SimContext& context, const std::filesystem::path& file);

}  // namespace zev
