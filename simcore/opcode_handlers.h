#pragma once
// The step routine of every opcode: the operand preparation of its row
// followed by its family's handler. Undefined opcodes report message 3.

#include <array>

#include "simcore/machine.h"

namespace zev::core {

using OpcodeStep = void (*)(Machine&);

extern const std::array<OpcodeStep, 256> OpcodeHandlers;

}  // namespace zev::core
