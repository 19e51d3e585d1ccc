#pragma once
// The step routine of every opcode: the operand preparation of its row
// followed by its family's handler. Undefined opcodes report message 3.

#include <array>

#include "simcore/machine.h"

namespace zev::core {

using OpcodeStep = void (*)(Machine&);

extern const std::array<OpcodeStep, 256> OpcodeHandlers;

// A free run's whole step for each opcode once its bytes have been found
// defined: the handler followed by FinishPlainStep (core_internal.h).
extern const std::array<OpcodeStep, 256> PlainSteps;

}  // namespace zev::core
