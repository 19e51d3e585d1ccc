// One step of the simulated CPU: decode, the checks in their fixed order,
// the handler, timer and interrupt entry, cycles, the illegal address
// reset, breakpoints and the polls, then the decode of the next
// instruction.

#include "simcore/execute.h"

#include <cstdio>

#include "simcore/core_internal.h"
#include "simcore/free_run_engine.h"
#include "simcore/opcode_handlers.h"
#include "simcore/opcode_tables.h"
#include "simcore/peripherals.h"
#include "simcore/sim_errors.h"

namespace zev {
namespace {

constexpr std::size_t kRegisterLineWidth = 77;

// Every byte of the instruction must be defined; all of them are reported.
[[gnu::noinline]] void CheckInstructionByte(Machine& machine, CellValue cell, std::uint32_t address) {
  if (IsDefined(cell)) return;
  machine.ErrorLocation = static_cast<std::uint16_t>(address);
  ReportSimError(machine, SimMessage::LocationPrefix);
  ReportSimError(machine, cell == kCellXX ? SimMessage::UninitializedMemory : SimMessage::UnimplementedMemory);
  machine.HaltRequested = true;
}

// A and X defined and the vector readable, or InterruptFailed after the failed
// check's own message. An entry sets the extra cycles.
[[gnu::noinline]] void EnterInterrupt(Machine& machine, Interrupt which) {
  const std::uint16_t vector = which == Interrupt::Timer ? kTimerVector : kIrqVector;
  const bool ready = RequireA(machine) && RequireX(machine) && core::Readable(machine, vector) &&
                     core::Readable(machine, vector + 1);
  if (!ready) {
    ReportSimError(machine, SimMessage::InterruptFailed);
    return;
  }
  if (which == Interrupt::External) PokeCell(machine, kIcsr, machine.memory.cells[kIcsr] & 0x82);
  StackInterruptFrame(machine);
  machine.decoded.extraCycles = 10;
  machine.decoded.nextPc = static_cast<std::uint16_t>(machine.memory.cells[vector] * 256 + machine.memory.cells[vector + 1]);
  TickTimer(machine, 10);
}

void CheckRegisterBreakpoint(Machine& machine, RegisterBreakpoint& breakpoint, CellValue reg, SimMessage message) {
  if (!breakpoint.armed || breakpoint.value != reg) [[likely]] return;
  ReportSimError(machine, message);
  machine.HaltRequested = true;
  breakpoint.armed = false;
}

[[gnu::noinline]] void ServicePod(Machine& machine) {
  PodLink& pod = *machine.hooks.pod;
  if (!pod.Attention()) return;
  pod.ExchangeStatus();
  if (pod.ResetLineLow()) {
    ResetChip(machine);
    machine.HaltRequested = true;
  } else if (!machine.DisplayFrozen) {
    machine.hooks.screen->RefreshAll();
  }
}

}  // namespace

namespace core {

// The rare part of the end of an instruction: an interrupt to enter, or
// the watchdog expired in this step. False when the chip was reset.
bool EnterOrReset(Machine& machine) {
  if (!machine.I && !machine.CopResetPending) {
    const Interrupt pending = core::PendingRequest(machine);
    if (pending != Interrupt::None) EnterInterrupt(machine, pending);
  }
  if (!machine.CopResetPending) return true;
  ResetChip(machine);
  machine.HaltRequested = true;
  return false;
}

void IllegalAddressReset(Machine& machine) {
  machine.ErrorLocation = machine.PC;
  machine.decoded.nextPc = machine.PC;
  ReportSimError(machine, SimMessage::LocationPrefix);
  ReportSimError(machine, SimMessage::IllegalAddressReset);
  ResetChip(machine);
  machine.HaltRequested = true;  // after the reset, which clears it
}

bool RequireASlow(Machine& machine) {
  if (IsDefined(machine.A)) return true;
  ReportSimError(machine, SimMessage::UninitializedAccumulator);
  machine.HaltRequested = true;
  return false;
}

bool RequireXSlow(Machine& machine) {
  if (IsDefined(machine.X)) return true;
  ReportSimError(machine, SimMessage::UninitializedX);
  machine.HaltRequested = true;
  return false;
}

void Decode(Machine& machine) { DecodeInline(machine); }

void PrintRegisterLine(Machine& machine) {
  const std::string line = RegisterLine(machine);
  machine.hooks.messages->WriteLine(line);
  machine.hooks.messages->EchoWriteLine(line);
}

}  // namespace core

std::string RegisterLine(const Machine& machine) {
  char head[64];
  const std::string pc = machine.PC == PcUndefined ? std::string("XXXX") : Hex4(machine.PC);
  std::snprintf(head, sizeof head, "PC=%s A=%s X=%s SP=%02X CCR=%u%u%u%u%u IRQ=%u ", pc.c_str(),
                CellText(machine.A).c_str(), CellText(machine.X).c_str(), machine.SP, machine.H, machine.I,
                machine.N, machine.Z, machine.C, machine.IrqPin);
  std::string line = head;
  if (machine.PC != PcUndefined) line += machine.hooks.text->FormatInstruction(machine, machine.PC);
  if (line.size() > kRegisterLineWidth) line.resize(kRegisterLineWidth);
  return line;
}

namespace {

[[gnu::always_inline]] inline void DecodeAndList(Machine& machine) {
  core::DecodeInline(machine);
  if (machine.ListingOn || machine.HaltRequested) [[unlikely]] core::PrintRegisterLine(machine);
}

}  // namespace

void DecodeAtPc(Machine& machine) { DecodeAndList(machine); }

bool RequireA(Machine& machine) { return core::NeedA(machine); }
bool RequireX(Machine& machine) { return core::NeedX(machine); }

void StackInterruptFrame(Machine& machine) {
  const std::uint16_t next = machine.decoded.nextPc;
  const std::uint8_t sp = machine.SP;
  core::Store(machine, StackAddress(sp, 0), next & 0xFF);
  core::Store(machine, StackAddress(sp, -1), (next >> 8) & 0x1F);
  core::Store(machine, StackAddress(sp, -2), machine.X);
  core::Store(machine, StackAddress(sp, -3), machine.A);
  core::Store(machine, StackAddress(sp, -4), CcrByte(machine));
  machine.SP = static_cast<std::uint8_t>(StackAddress(sp, -5));
  machine.I = 1;
  machine.AdvancePc = true;
}

void RecordTrace(Machine& machine, std::uint16_t pc) {
  TraceBuffer& trace = machine.Trace;
  trace.Push(pc);
  if (!trace.full) return;
  trace.Push(machine.A);
  trace.Push(machine.X);
  trace.Push(machine.SP);
}

namespace {

// A free run's usual case: no pod, no trace, the display frozen, listing
// off and no register breakpoint armed. Its steps go through each opcode's
// own routine (PlainSteps), or through the step compiled without those
// tests when the instruction cannot start normally; all others through the
// full step.
bool PlainRun(const Machine& machine) {
  return !(machine.PodAttached | machine.Trace.on | !machine.DisplayFrozen | machine.ListingOn |
           machine.BreakA.armed | machine.BreakX.armed | machine.BreakSp.armed);
}

void TakeKey(Machine& machine) {
  if (!machine.hooks.keys->TakeWaitingKey()) [[likely]] return;
  ReportSimError(machine, SimMessage::OperatorInterrupt);
  machine.HaltRequested = true;
}

void StopAndBreakpoint(Machine& machine) {
  if (machine.StopAfterInstruction) machine.HaltRequested = true;
  if (machine.Breakpoints.BreakpointAt(machine.PC)) {
    ReportSimError(machine, SimMessage::PresetBreakpoint);
    machine.HaltRequested = true;
  }
}

template <bool kPlain>
[[gnu::noinline]] void Step(Machine& machine) {
  if (!kPlain && machine.PodAttached && machine.hooks.pod->ResetLineLow()) {
    machine.hooks.messages->WriteLine("RESET on pod is low - chip in reset state");
    machine.HaltRequested = true;
    return;
  }
  if (machine.PC >= kMemorySize) [[unlikely]] {
    ReportSimError(machine, SimMessage::PcUndefined);
    machine.HaltRequested = true;
    return;
  }
  const DecodedInstruction& decoded = machine.decoded;
  const CellValue opcode = decoded.opcode;
  if (((opcode | decoded.operand1 | decoded.operand2) & 0xFF00) != 0) [[unlikely]] {
    CheckInstructionByte(machine, opcode, machine.PC);
    CheckInstructionByte(machine, decoded.operand1, machine.PC + 1u);
    CheckInstructionByte(machine, decoded.operand2, machine.PC + 2u);
  }
  machine.AdvancePc = true;
  // Past the byte check an opcode is defined unless the step has halted.
  if (!machine.HaltRequested) [[likely]] {
    core::OpcodeHandlers[opcode](machine);
  } else {
    machine.HaltRequested = true;
    if (opcode == kCellXX) ReportSimError(machine, SimMessage::UninitializedOpcode);
    if (opcode == kCellUU) ReportSimError(machine, SimMessage::ExecuteFromUnimplemented);
  }
  if (!kPlain && machine.Trace.on) RecordTrace(machine, machine.PC);
  if (!machine.HaltRequested && !core::FinishInstruction<kPlain>(machine, CycleTable[opcode])) return;
  const bool pollDue = core::PollDue(machine);
  // Stop flag, breakpoint and poll are rare: one test for all three.
  if (pollDue | machine.StopAfterInstruction | machine.Breakpoints.BreakpointAt(machine.PC)) [[unlikely]] {
    if (!kPlain && pollDue && machine.PodAttached) ServicePod(machine);
    StopAndBreakpoint(machine);
  }
  if (!kPlain) {
    CheckRegisterBreakpoint(machine, machine.BreakA, machine.A, SimMessage::BreakOnA);
    CheckRegisterBreakpoint(machine, machine.BreakX, machine.X, SimMessage::BreakOnX);
    CheckRegisterBreakpoint(machine, machine.BreakSp, machine.SP, SimMessage::BreakOnSp);
  }
  if (pollDue) TakeKey(machine);
  DecodeAndList(machine);
}

}  // namespace

namespace core {

// A plain run has no register breakpoints to check between the two.
void PlainChecks(Machine& machine, bool pollDue) {
  StopAndBreakpoint(machine);
  if (pollDue) TakeKey(machine);
}

void PlainHalted(Machine& machine) {
  const bool pollDue = PollDue(machine);
  PlainChecks(machine, pollDue);
  DecodeAndList(machine);
}

}  // namespace core

namespace core {

void FreeRunStep(Machine& machine) {
  const DecodedInstruction& decoded = machine.decoded;
  const CellValue opcode = decoded.opcode;
  const bool clean = machine.PC < kMemorySize && ((opcode | decoded.operand1 | decoded.operand2) & 0xFF00) == 0;
  if (!clean) [[unlikely]] {
    Step<true>(machine);
    return;
  }
  machine.AdvancePc = true;
  core::PlainSteps[opcode](machine);
}

}  // namespace core

void FreeRunSteps(Machine& machine, std::uint32_t stopAt) {
  if (core::EngineTakesRun(machine)) {
    core::RunEngine(machine, stopAt);
    return;
  }
  if (!PlainRun(machine)) {
    while (!machine.HaltRequested && machine.PC != stopAt) StepInstruction(machine);
    return;
  }
  // Nothing a plain step does can end the plain case without halting: a
  // register breakpoint, trace, listing or the pod only change between runs,
  // and every reset (which may find a pod) halts.
  while (!machine.HaltRequested && machine.PC != stopAt) core::FreeRunStep(machine);
}

void StepInstruction(Machine& machine) {
  if (!PlainRun(machine)) {
    Step<false>(machine);
    return;
  }
  // A free run's usual step: the PC in the map, every instruction byte
  // defined and no halt pending go straight to the opcode's own routine.
  const DecodedInstruction& decoded = machine.decoded;
  const CellValue opcode = decoded.opcode;
  const bool clean = machine.PC < kMemorySize &&
                     ((opcode | decoded.operand1 | decoded.operand2) & 0xFF00) == 0 && !machine.HaltRequested;
  if (!clean) [[unlikely]] {
    Step<true>(machine);
    return;
  }
  machine.AdvancePc = true;
  core::PlainSteps[opcode](machine);
}

}  // namespace zev
