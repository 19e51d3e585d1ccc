#pragma once
// The free-run engine: GO and GOTIL with the display frozen, no pod, no
// listing, no register breakpoint armed and the wait clock idle, trace on
// or off. It runs the
// plain instructions on CPU state in locals with the timer kept as a base
// and a deadline, and hands every step that needs more (a register, an
// undefined byte, a watch, a timer overflow, an interrupt, a poll, a
// breakpoint, the run's target, an illegal address) to the full step's own
// code, so that messages, cycles and cells stay exactly those of the full
// step.

#include <cstdint>

#include "simcore/machine.h"

namespace zev::core {

// Whether the engine takes the run that is about to start.
bool EngineTakesRun(const Machine& machine);

// Steps until HaltRequested or, before a step, the PC equals `stopAt`
// (a value above $3FF never matches).
void RunEngine(Machine& machine, std::uint32_t stopAt);

}  // namespace zev::core
