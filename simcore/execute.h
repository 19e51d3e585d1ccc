#pragma once
// Executing one instruction: decode at the PC, the fixed order of checks,
// the handler, timer and interrupts, cycles, breakpoints and the polls.

#include <cstdint>
#include <string>

#include "simcore/machine.h"

namespace zev {

// Fetch and decode at the PC; prints the register line when listing is on
// or HaltRequested is set.
void DecodeAtPc(Machine& machine);
// One complete step. Callers clear HaltRequested and StopAfterInstruction
// before a run.
void StepInstruction(Machine& machine);

// The steps of a free run (GO, GOTIL; display frozen): StepInstruction
// until HaltRequested or, before a step, the PC equals `stopAt` (a value
// above $FFFF never matches).
void FreeRunSteps(Machine& machine, std::uint32_t stopAt);

// The register line for the current PC and decode, cut to 77 characters:
// "PC=0200 A=XX X=XX SP=FF CCR=01000 IRQ=1 " and the instruction text.
std::string RegisterLine(const Machine& machine);

// False, with message 18 / 27 and HaltRequested, when A / X is not defined.
bool RequireA(Machine& machine);
bool RequireX(Machine& machine);

// Push the interrupt frame (PC low, PC high AND $1F, X, A, CCR), SP -= 5,
// I := 1. Every stack address wraps within $E0..$FF.
void StackInterruptFrame(Machine& machine);

// The stack cell at SP + offset, wrapped into $E0..$FF.
constexpr std::uint16_t StackAddress(std::uint8_t sp, int offset) {
  return static_cast<std::uint16_t>(0xE0 + ((sp + offset) & 0x1F));
}

// Normal trace stores the PC; full trace PC, A, X and SP.
void RecordTrace(Machine& machine, std::uint16_t pc);

}  // namespace zev
