// Simulated instructions per second of StepInstruction with the display
// frozen and listing off, as in a free run.

#include <benchmark/benchmark.h>

#include "bench/run_fakes.h"
#include "simcore/execute.h"
#include "simcore/machine.h"

namespace {

using namespace zev;

// Loads, stores, read-modify-write on memory, BRSET and branches.
void LoadMixedLoop(Machine& m) {
  bench::LoadBytes(m, 0x200, {
                     0x4F,              // CLRA
                     0xB7, 0xE0,        // STA $E0
                     0xB7, 0xE1,        // STA $E1
                     0xAE, 0xE0,        // LDX #$E0
                     0xB6, 0xE0,        // loop: LDA $E0
                     0xAB, 0x01,        // ADD #1
                     0xB7, 0xE0,        // STA $E0
                     0x6C, 0x01,        // INC 1,X
                     0x00, 0xE0, 0x01,  // BRSET 0,$E0,skip
                     0x7D,              // TST ,X
                     0xA1, 0x80,        // skip: CMP #$80
                     0x26, 0xF0,        // BNE loop
                     0x20, 0xEE,        // BRA loop
                 });
  bench::LoadBytes(m, kResetVector, {0x02, 0x00});
}

// The mixed loop plus a timer overflow interrupt every 1024 cycles whose
// handler acknowledges the flag and polls port A.
void LoadTimerLoop(Machine& m) {
  LoadMixedLoop(m);
  bench::LoadBytes(m, 0x300, {
                     0xA6, 0x28,  // LDA #$28: overflow reset, interrupt kept enabled
                     0xB7, 0x08,  // STA TCSR
                     0xB6, 0x00,  // LDA PORTA
                     0x80,        // RTI
                 });
  bench::LoadBytes(m, kTimerVector, {0x03, 0x00});
}

void RunSteps(benchmark::State& state, void (*load)(Machine&), bool timerInterrupt, bool trace,
              bool waitClock = false) {
  Machine m;
  m.ListingOn = false;
  load(m);
  ResetChip(m);
  if (timerInterrupt) {
    PokeCell(m, kTcsr, 0x20);
    m.I = 0;
  }
  m.Trace.on = trace;
  m.DisplayFrozen = true;
  m.PollInterval = 4096;
  m.WaitClockArmed = waitClock;  // false: no script wait running
  constexpr int kBatch = 10000;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) StepInstruction(m);
    if (m.HaltRequested) state.SkipWithError("the loop halted");
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void LoadNopLoop(Machine& m) {
  bench::LoadBytes(m, 0x200, {0x9D, 0x9D, 0x9D, 0x20, 0xFB});
  bench::LoadBytes(m, kResetVector, {0x02, 0x00});
}
void BM_StepNopLoop(benchmark::State& state) { RunSteps(state, LoadNopLoop, false, false); }
BENCHMARK(BM_StepNopLoop);

void BM_StepMixedLoop(benchmark::State& state) { RunSteps(state, LoadMixedLoop, false, false); }
// The same with the (do-nothing) script wait clock called every step.
void BM_StepMixedLoopWaitClock(benchmark::State& state) { RunSteps(state, LoadMixedLoop, false, false, true); }
void BM_StepWithTimerInterrupt(benchmark::State& state) { RunSteps(state, LoadTimerLoop, true, false); }
void BM_StepWithTimerInterruptTraced(benchmark::State& state) { RunSteps(state, LoadTimerLoop, true, true); }

BENCHMARK(BM_StepMixedLoop);
BENCHMARK(BM_StepMixedLoopWaitClock);
BENCHMARK(BM_StepWithTimerInterrupt);
BENCHMARK(BM_StepWithTimerInterruptTraced);

}  // namespace

BENCHMARK_MAIN();
