#pragma once
// The run commands and what stops them: GO, GOTIL, ST, STEPTIL, STEPFOR,
// the breakpoints (BR, NOBR, BREAKA, BREAKX, BREAKSP), TRACE, TRACEFULL and
// the cycle counter (CY).

#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/sim_context.h"

namespace zev {

// Bindings for codes 0, 9, 10, 11, 12, 13, 21, 40, 41, 42, 43, 44, 45.
std::span<const CommandBinding> RunCommandBindings();

// "breaka = 05 breakx = XX  breaksp = XX  ": the register breakpoints.
std::string RegisterBreakpointLine(const Machine& machine);

// Every address breakpoint by name or address, in address order.
std::string AddressBreakpointLine(const SimContext& context);

// The status line's trace mark for the trace's state: "TRACE off ",
// "TRACE on  " or "TRACE full".
std::string_view TraceIndicatorText(const TraceBuffer& trace);

// "Cycles : $00001000   !4096"
std::string CycleCounterLine(std::uint32_t cycles);

}  // namespace zev
