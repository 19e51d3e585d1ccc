#pragma once
// CAPTURE and CAPTUREOFF (the port capture file), PRINTON and PRINTOFF
// (printer echo).

#include <span>

#include "commands/command_context.h"
#include "commands/sim_context.h"

namespace zev {

// Bindings for codes 15, 16, 26, 27.
std::span<const CommandBinding> CaptureCommandBindings();

}  // namespace zev
