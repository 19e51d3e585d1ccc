#pragma once
// Commands that read and change the chip directly, outside execution:
// registers, flags, I/O registers, port inputs, memory cells, the memory
// window start and a calculator.

#include <span>

#include "commands/command_context.h"

namespace zev {

std::span<const CommandBinding> ValueCommandBindings();

}  // namespace zev
