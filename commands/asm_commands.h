#pragma once
// DASM and ASM: listing and typing in code a line at a time. Both keep
// their own current address in the SimContext between uses.

#include <span>

#include "commands/command_context.h"
#include "commands/sim_context.h"

namespace zev {

// Bindings for codes 4 (DASM) and 18 (ASM).
std::span<const CommandBinding> AsmCommandBindings();

}  // namespace zev
