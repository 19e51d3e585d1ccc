#include "simcore/free_run_engine.h"

#include <algorithm>

#include "simcore/core_internal.h"
#include "simcore/engine_cells.h"
#include "simcore/engine_ops.h"
#include "simcore/execute.h"

namespace zev::core {
namespace {

using engine::Bus;
using engine::State;

// RegistersDefined: the step has ended normally with A and X both defined,
// so the run goes on without testing them.
enum class Exit { SlowInstruction, EndOfStep, RegistersDefined };

struct Outcome {
  State s;
  Exit why;
};

// Only TIMER and the prescaler run ahead of the machine: TCSR changes only
// at an overflow, which the engine never passes. Nothing may watch or show
// the timer registers, and no flag reset bit may wait for the write-back.
bool TimerQuiet(const Machine& machine) {
  constexpr std::uint64_t kTimerRegisters = (1u << kTcsr) | (1u << kTimer);
  const CellValue tcsr = machine.memory.cells[kTcsr];
  return IsDefined(tcsr) && IsDefined(machine.memory.cells[kTimer]) && (tcsr & 0x0C) == 0 &&
         !machine.Breakpoints.AnyInFirst64(kTimerRegisters);
}

bool EngineCanLoad(const Machine& machine) {
  return !machine.CopResetPending && machine.PC < kMemorySize && TimerQuiet(machine);
}

// The step that ends with this poll count is the one that polls.
std::uint32_t PollStep(const Machine& machine) { return std::max<std::uint32_t>(machine.PollCountdown, 1); }

[[gnu::always_inline]] inline std::uint32_t OverflowAt(const State& s) {
  return 4 * (256 - s.timerBase) - s.prescalerBase;
}

// Every step takes at least two cycles, so the polling step lies no
// earlier than twice its distance in cycles.
[[gnu::always_inline]] inline std::uint32_t Deadline(const State& s, std::uint32_t pollStep) {
  return std::min(OverflowAt(s), s.elapsed + 2 * (pollStep - s.steps));
}

State Load(const Machine& machine) {
  State s{};
  s.a = machine.A;
  s.x = machine.X;
  s.sp = machine.SP;
  s.pc = machine.PC;
  s.h = machine.H;
  s.i = machine.I;
  s.nz = engine::ResultFor(machine.N, machine.Z);
  s.c = machine.C;
  s.irq = machine.IrqPin;
  s.advance = 1;
  s.timerBase = machine.memory.cells[kTimer];
  s.prescalerBase = machine.Prescaler;
  s.deadline = Deadline(s, PollStep(machine));
  // A request waiting with I clear is entered at the end of the next step.
  if (PendingRequest(machine) != Interrupt::None) s.deadline = 0;
  return s;
}

// The machine as the full step would have left it after `steps` steps of
// `elapsed` cycles.
void Store(const State& s, Machine& machine, std::uint32_t elapsed, std::uint32_t steps) {
  machine.A = static_cast<CellValue>(s.a);
  machine.X = static_cast<CellValue>(s.x);
  machine.SP = static_cast<std::uint8_t>(s.sp);
  machine.PC = static_cast<std::uint16_t>(s.pc);
  machine.H = static_cast<std::uint8_t>(s.h);
  machine.I = static_cast<std::uint8_t>(s.i);
  machine.N = static_cast<std::uint8_t>(engine::FlagN(s));
  machine.Z = static_cast<std::uint8_t>(engine::FlagZ(s));
  machine.C = static_cast<std::uint8_t>(s.c);
  machine.CycleCounter += elapsed;  // wraps at 32 bits as the full step's does
  const std::uint32_t counted = s.prescalerBase + elapsed;
  machine.memory.cells[kTimer] = static_cast<CellValue>(s.timerBase + (counted >> 2));
  machine.Prescaler = static_cast<std::uint8_t>(counted & 3);
  machine.PollCountdown -= steps;
}

template <bool kTrace>
[[gnu::always_inline]] inline void Trace(Machine& machine, const State& s) {
  if constexpr (kTrace) {
    TraceBuffer& trace = machine.Trace;
    trace.Push(static_cast<std::uint16_t>(s.pc));
    if (!trace.full) return;
    trace.Push(static_cast<std::uint16_t>(s.a));
    trace.Push(static_cast<std::uint16_t>(s.x));
    trace.Push(static_cast<std::uint16_t>(s.sp));
  }
}

// Whether the step just run must end through the full end: its tick
// overflows the timer, it is the polling step, its next PC holds a
// breakpoint, the target or an illegal address, it is a WAIT, or it
// leaves a request to enter.
[[gnu::always_inline]] inline bool EndsThroughFullEnd(const State& s, const Bus& bus, const std::uint8_t* fetch,
                                                      std::uint32_t pollStep) {
  return s.elapsed >= OverflowAt(s) || s.steps >= pollStep || (fetch[s.next] & kEndHere) != 0 || s.advance == 0 ||
         (s.i == 0 && RequestWithIClear(bus.machine) != Interrupt::None);
}

// Threaded dispatch: every opcode's step ends in its own jump to the next
// opcode's step, which the host predicts far better than one shared jump.
#define KIT_ENGINE_STEP(hi, lo)                                                                   \
  op_##hi##lo:                                                                                    \
  if (!engine::Execute<0x##hi##lo, kCheck>(s, bus)) [[unlikely]] return {s, Exit::SlowInstruction}; \
  s.elapsed += CycleTable[0x##hi##lo];                                                            \
  Trace<kTrace>(bus.machine, s);                                                                  \
  ++s.steps;                                                                                      \
  if ((s.elapsed >= s.deadline) | (fetch[s.next] != 0)) [[unlikely]] goto look;                   \
  s.pc = s.next;                                                                                  \
  if constexpr (kCheck && engine::DefinesRegister(0x##hi##lo)) {                                  \
    if ((s.a | s.x) <= 0xFF) return {s, Exit::RegistersDefined};                                  \
  }                                                                                               \
  goto *kSteps[bus.cells[s.pc] & 0xFF];
#define KIT_ENGINE_ROW(hi)                                                                        \
  KIT_ENGINE_STEP(hi, 0) KIT_ENGINE_STEP(hi, 1) KIT_ENGINE_STEP(hi, 2) KIT_ENGINE_STEP(hi, 3)     \
  KIT_ENGINE_STEP(hi, 4) KIT_ENGINE_STEP(hi, 5) KIT_ENGINE_STEP(hi, 6) KIT_ENGINE_STEP(hi, 7)     \
  KIT_ENGINE_STEP(hi, 8) KIT_ENGINE_STEP(hi, 9) KIT_ENGINE_STEP(hi, A) KIT_ENGINE_STEP(hi, B)     \
  KIT_ENGINE_STEP(hi, C) KIT_ENGINE_STEP(hi, D) KIT_ENGINE_STEP(hi, E) KIT_ENGINE_STEP(hi, F)
#define KIT_ENGINE_LABEL_ROW(hi)                                                                  \
  &&op_##hi##0, &&op_##hi##1, &&op_##hi##2, &&op_##hi##3, &&op_##hi##4, &&op_##hi##5,            \
  &&op_##hi##6, &&op_##hi##7, &&op_##hi##8, &&op_##hi##9, &&op_##hi##A, &&op_##hi##B,            \
  &&op_##hi##C, &&op_##hi##D, &&op_##hi##E, &&op_##hi##F

// The plain steps, until one needs the full step or the full end. kCheck:
// A or X is undefined, so the instructions that need them test them.
template <bool kTrace, bool kCheck>
[[gnu::hot]] Outcome RunPlain(State s, Bus bus, const std::uint8_t* fetch, std::uint32_t pollStep) {
  static void* const kSteps[256] = {
      KIT_ENGINE_LABEL_ROW(0), KIT_ENGINE_LABEL_ROW(1), KIT_ENGINE_LABEL_ROW(2), KIT_ENGINE_LABEL_ROW(3),
      KIT_ENGINE_LABEL_ROW(4), KIT_ENGINE_LABEL_ROW(5), KIT_ENGINE_LABEL_ROW(6), KIT_ENGINE_LABEL_ROW(7),
      KIT_ENGINE_LABEL_ROW(8), KIT_ENGINE_LABEL_ROW(9), KIT_ENGINE_LABEL_ROW(A), KIT_ENGINE_LABEL_ROW(B),
      KIT_ENGINE_LABEL_ROW(C), KIT_ENGINE_LABEL_ROW(D), KIT_ENGINE_LABEL_ROW(E), KIT_ENGINE_LABEL_ROW(F)};
  goto *kSteps[bus.cells[s.pc] & 0xFF];
look:
  if (EndsThroughFullEnd(s, bus, fetch, pollStep)) return {s, Exit::EndOfStep};
  s.deadline = Deadline(s, pollStep);
  s.pc = s.next;
  if (fetch[s.pc] & kFetchSlow) return {s, Exit::SlowInstruction};
  goto *kSteps[bus.cells[s.pc] & 0xFF];
  KIT_ENGINE_ROW(0) KIT_ENGINE_ROW(1) KIT_ENGINE_ROW(2) KIT_ENGINE_ROW(3)
  KIT_ENGINE_ROW(4) KIT_ENGINE_ROW(5) KIT_ENGINE_ROW(6) KIT_ENGINE_ROW(7)
  KIT_ENGINE_ROW(8) KIT_ENGINE_ROW(9) KIT_ENGINE_ROW(A) KIT_ENGINE_ROW(B)
  KIT_ENGINE_ROW(C) KIT_ENGINE_ROW(D) KIT_ENGINE_ROW(E) KIT_ENGINE_ROW(F)
}

#undef KIT_ENGINE_LABEL_ROW
#undef KIT_ENGINE_ROW
#undef KIT_ENGINE_STEP

template <bool kTrace>
Outcome RunLoaded(const State& s, const Bus& bus, const std::uint8_t* fetch, std::uint32_t pollStep) {
  if ((s.a | s.x) <= 0xFF) return RunPlain<kTrace, false>(s, bus, fetch, pollStep);
  const Outcome out = RunPlain<kTrace, true>(s, bus, fetch, pollStep);
  if (out.why != Exit::RegistersDefined) return out;
  return RunPlain<kTrace, false>(out.s, bus, fetch, pollStep);
}

template <bool kTrace>
void FullStep(Machine& machine) {
  DecodeInline<true>(machine);
  if constexpr (kTrace) {
    StepInstruction(machine);
  } else {
    FreeRunStep(machine);
  }
}

// The instruction in hand has run; the full end ticks the timer from where
// it stood before it.
void FullEnd(Machine& machine, const State& s) {
  const std::uint32_t cycles = CycleTable[machine.memory.cells[s.pc] & 0xFF];
  Store(s, machine, s.elapsed - cycles, s.steps - 1);
  DecodeInline<true>(machine);
  if (s.advance) machine.decoded.nextPc = static_cast<std::uint16_t>(s.next);
  machine.AdvancePc = s.advance != 0;
  FinishPlainStep(machine, cycles);
}

template <bool kTrace>
void Run(Machine& machine, std::uint32_t stopAt) {
  EngineCells cells;
  BuildEngineCells(machine, stopAt, cells);
  const Bus bus{machine, machine.memory.cells.data(), cells.access.data()};
  while (!machine.HaltRequested && machine.PC != stopAt) {
    if (!EngineCanLoad(machine) || (cells.fetch[machine.PC] & kFetchSlow) != 0) {
      FullStep<kTrace>(machine);
      continue;
    }
    const Outcome out = RunLoaded<kTrace>(Load(machine), bus, cells.fetch.data(), PollStep(machine));
    if (out.why == Exit::EndOfStep) {
      FullEnd(machine, out.s);
    } else {
      Store(out.s, machine, out.s.elapsed, out.s.steps);
      FullStep<kTrace>(machine);
    }
  }
}

}  // namespace

// A script wait counting or a waveform recorded hears of every step, and
// may look at the machine when it does: such a run stays with the full
// step throughout (bringing the machine up to date for every step made the
// engine slower than the full step there).
bool EngineTakesRun(const Machine& machine) {
  return !(machine.PodAttached | !machine.DisplayFrozen | machine.ListingOn | machine.BreakA.armed |
           machine.BreakX.armed | machine.BreakSp.armed | machine.WaitClockArmed);
}

void RunEngine(Machine& machine, std::uint32_t stopAt) {
  if (machine.Trace.on) {
    Run<true>(machine, stopAt);
  } else {
    Run<false>(machine, stopAt);
  }
}

}  // namespace zev::core
