#pragma once
// Memory modify (MEM, MM) and block fill (FILL, BF, BLOCKFILL).

#include "commands/command_context.h"

namespace zev {

// MM address byte ...: writes the bytes; MM address alone: shows each cell
// and takes new values line by line until a line holds a non-value.
void ModifyMemory(SimContext& context, const CommandArgs& args);

// FILL start end byte: stores through the instruction write path, so EPROM
// and vectors fill too, and capture and write watches see the writes.
void FillBlock(SimContext& context, const CommandArgs& args);

}  // namespace zev
