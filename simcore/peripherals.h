#pragma once
// The 68HC705K1's on-chip peripherals: ports and pins, the external
// interrupt, the timer with its real-time interrupt, the COP watchdog.

#include <cstdint>

#include "simcore/machine.h"

namespace zev {

// The level a read of port 0 (A) or 1 (B) returns: the pod's pins when it
// is attached, else data and input levels mixed by the DDR.
CellValue ReadPort(Machine& machine, int port);

// Advance the prescaler, timer, real-time divider and COP by bus cycles.
void TickTimer(Machine& machine, std::uint32_t cycles);

// The interrupt an instruction boundary would take; the timer wins.
Interrupt PendingInterrupt(const Machine& machine);

// Input changes from commands (IRQ, INPUTA, INPUTB) with their edge rules.
void SetIrqPin(Machine& machine, unsigned level);
void SetInputA(Machine& machine, CellValue level);
void SetInputB(Machine& machine, CellValue level);

}  // namespace zev
