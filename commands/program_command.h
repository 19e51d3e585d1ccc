#pragma once
// PROGRAM (code 46): the simulator as a 68HC705K1 programmer on the pod's
// printer port, then the port given back to the pod.

#include <span>

#include "commands/command_context.h"

namespace zev {

std::span<const CommandBinding> ProgramCommandBindings();

void ProgramCommand(SimContext& context, const CommandArgs& args);

}  // namespace zev
