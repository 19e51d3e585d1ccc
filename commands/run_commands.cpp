/*
 * Starts, stops and traces the simulated program. Most handlers take the parsed argument, where
 * notAValue selects a default or a listing, and then change the machine's state or hand over to
 * run control. Those that alter breakpoints, trace or cycles also have the screen redraw what
 * changed. The bindings table ties the command codes to the handlers, and the text builders serve
 * both the handlers and outside callers.
 */
#include "commands/run_commands.h"

#include <array>
#include <cstdio>
#include <optional>

#include "commands/disassembler.h"
#include "simcore/run_control.h"
#include "sourcedebug/debug_map.h"

namespace zev {

namespace {

// Stored in place of a module when no debug map is loaded or the address has no source line.
constexpr std::uint8_t kMarkerNoSourceLine = 'c';

// The screen hook must be plugged in before a handler that redraws is run.
ScreenRefresh& Screen(SimContext& c) { return *c.machine.hooks.screen; }

// Keeps a missing argument apart from a typed 0: GO alone passes nullopt on, GO 0 passes address
// 0.
std::optional<std::uint16_t> ValueArgument(const CommandArgs& args) {
  if (args.notAValue) return std::nullopt;
  return args.value;
}

void Go(SimContext& c, const CommandArgs& args) { FreeRun(c.machine, c.state.run, ValueArgument(args)); }

void GoUntil(SimContext& c, const CommandArgs& args) {
  RunUntil(c.machine, c.state.run, ValueArgument(args));
}

void Step(SimContext& c, const CommandArgs& args) {
  // Without a value one step is made; a typed 0 is passed on as 0.
  StepCount(c.machine, args.notAValue ? 1 : args.value);
}

void StepTil(SimContext& c, const CommandArgs& args) {
  // Without a target address nothing runs and no message appears.
  if (!args.notAValue) StepUntil(c.machine, args.value);
}

void StepFor(SimContext& c, const CommandArgs&) { StepForever(c.machine); }

// BR address: a breakpoint remembers the source line it stands on, so the
// source window can flag it.
void ToggleBreakpoint(SimContext& c, std::uint16_t address) {
  BreakpointTable& table = c.machine.Breakpoints;
  // A second BR at the same address takes the breakpoint away again.
  if (table.BreakpointAt(address)) {
    table.Remove(address);
    return;
  }
  const auto record = c.map != nullptr ? c.map->LineForAddress(address) : std::nullopt;
  if (record) {
    table.Set(address, record->module, record->line);
  } else {
    table.Set(address, kMarkerNoSourceLine, 0);
  }
}

void Breakpoint(SimContext& c, const CommandArgs& args) {
  // An address beyond memory is handled like a missing one: the breakpoints are listed and none is
  // changed.
  if (args.notAValue || args.value >= kMemorySize) {
    c.sink.WriteLine(RegisterBreakpointLine(c.machine));
    c.sink.WriteLine(AddressBreakpointLine(c));
  } else {
    ToggleBreakpoint(c, args.value);
  }
  // The code area is refreshed as a whole only when there is no screen or it reports that it did
  // not redraw the marks itself.
  if (c.screen == nullptr || !c.screen->RedrawBreakpointMarks()) Screen(c).RefreshCodeArea();
}

// Clears the register breakpoints as well as the address breakpoints.
void NoBreakpoints(SimContext& c, const CommandArgs&) {
  c.machine.Breakpoints.Clear();
  c.machine.BreakA = {};
  c.machine.BreakX = {};
  c.machine.BreakSp = {};
  Screen(c).RefreshCodeArea();
}

// No value disarms the breakpoint. A value is cut to its low byte, so $1234 arms it at $34.
void Arm(RegisterBreakpoint& breakpoint, const CommandArgs& args) {
  breakpoint.armed = !args.notAValue;
  breakpoint.value = static_cast<std::uint8_t>(args.value & 0xFF);
}

void BreakOnA(SimContext& c, const CommandArgs& args) { Arm(c.machine.BreakA, args); }
void BreakOnX(SimContext& c, const CommandArgs& args) { Arm(c.machine.BreakX, args); }
void BreakOnSp(SimContext& c, const CommandArgs& args) { Arm(c.machine.BreakSp, args); }

}  // namespace

std::string_view TraceIndicatorText(const TraceBuffer& trace) {
  // The on flag decides first, so full matters only while tracing. The three texts are all ten
  // characters long, so each one covers the last when written over it.
  if (!trace.on) return "TRACE off ";
  return trace.full ? "TRACE full" : "TRACE on  ";
}

namespace {

void Trace(SimContext& c, const CommandArgs&) {
  TraceBuffer& trace = c.machine.Trace;
  // This tests on, which a full trace sets too, so TRACE typed during a full trace switches both
  // off.
  if (trace.on) {
    trace.on = false;
    trace.full = false;
    c.sink.WriteLine("Trace is off");
    Screen(c).ShowTraceIndicator(TraceIndicatorText(trace));
    return;
  }
  trace.on = true;
  trace.full = false;
  c.sink.WriteLine("Trace is on");
  // The buffer is emptied when a trace starts, not when it stops, so the recorded steps outlast
  // the trace.
  trace.Clear();
  Screen(c).ShowTraceIndicator(TraceIndicatorText(trace));
}

void FullTrace(SimContext& c, const CommandArgs&) {
  TraceBuffer& trace = c.machine.Trace;
  // This tests full rather than on, so TRACEFULL typed during a plain trace changes it to a full
  // one and starts with an empty buffer.
  if (trace.full) {
    trace.on = false;
    trace.full = false;
    c.sink.WriteLine("Full Trace is off");
    Screen(c).ShowTraceIndicator(TraceIndicatorText(trace));
    return;
  }
  trace.on = true;
  trace.full = true;
  Screen(c).ShowTraceIndicator(TraceIndicatorText(trace));
  c.sink.WriteLine("Full Trace is on");
  trace.Clear();
}

// A typed FFFF sets the counter to $FFFFFFFF, which CycleCounterLine shows as !-1.
void Cycles(SimContext& c, const CommandArgs& args) {
  if (args.notAValue) {
    c.sink.WriteLine(CycleCounterLine(c.machine.CycleCounter));
  } else {
    // The counter is set from a 16-bit value sign-extended, as typed values
    // of $8000 and above stand for negative counts.
    c.machine.CycleCounter =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(args.value)));
  }
  Screen(c).ShowCycles();
  // Zero cycles take nothing off a script's wait, but the check still runs, so a wait whose
  // counter already stands at 0 ends here.
  c.machine.hooks.wait->WaitCountdown(0);
}

constexpr std::array kBindings = {
    CommandBinding{CommandCode::kGo, Go},          CommandBinding{CommandCode::kGoTil, GoUntil},      CommandBinding{CommandCode::kStep, Step},
    CommandBinding{CommandCode::kBreakA, BreakOnA},   CommandBinding{CommandCode::kBreakpoint, Breakpoint},  CommandBinding{CommandCode::kStepTil, StepTil},
    CommandBinding{CommandCode::kCycles, Cycles},     CommandBinding{CommandCode::kNoBreakpoints, NoBreakpoints}, CommandBinding{CommandCode::kTrace, Trace},
    CommandBinding{CommandCode::kBreakX, BreakOnX},   CommandBinding{CommandCode::kBreakSp, BreakOnSp},   CommandBinding{CommandCode::kTraceFull, FullTrace},
    CommandBinding{CommandCode::kStepFor, StepFor},
};

std::string ArmedText(const RegisterBreakpoint& breakpoint) {
  return breakpoint.armed ? CellText(breakpoint.value) + " " : "XX  ";
}

}  // namespace

std::span<const CommandBinding> RunCommandBindings() { return kBindings; }

std::string RegisterBreakpointLine(const Machine& machine) {
  return "breaka = " + ArmedText(machine.BreakA) + "breakx = " + ArmedText(machine.BreakX) +
         "breaksp = " + ArmedText(machine.BreakSp);
}

std::string AddressBreakpointLine(const SimContext& context) {
  const DisassemblySource source{context.machine, context.symbols};
  std::string line;
  // The table is indexed by address, so walking it in order gives the sorted list.
  for (std::uint32_t address = 0; address < BreakpointTable::kEntries; ++address) {
    if (!context.machine.Breakpoints.BreakpointAt(address)) continue;
    line += TrimmedSymbolicAddress(source, static_cast<std::uint16_t>(address)) + " ";
  }
  return line;
}

std::string CycleCounterLine(std::uint32_t cycles) {
  // The longest text, with !-2147483648, takes 33 characters and the closing null, so it fits.
  char text[48];
  std::snprintf(text, sizeof text, "Cycles : $%08X   !%d", static_cast<unsigned>(cycles),
                static_cast<int>(static_cast<std::int32_t>(cycles)));
  return text;
}

}  // namespace zev
