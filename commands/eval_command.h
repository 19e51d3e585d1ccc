#pragma once
// EVAL a [op b]: a small calculator showing one result in four bases.

#include <cstdint>
#include <string>

#include "commands/command_context.h"

namespace zev {

// "0030H 48T 000060O 0000000000110000Q" for $0030.
std::string FormatEvaluation(uint16_t result);

void Evaluate(SimContext& context, const CommandArgs& args);

}  // namespace zev
