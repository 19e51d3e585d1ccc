// GOTIL to the end of a four-level counting loop (X, A, $E0, $E1): 105,474,418
// instructions, display frozen. The CY line after the run must begin
// "Cycles : $12DC3F7E". Reports simulated instructions per second with the
// wait clock idle (no script WAIT, no waveform), with it armed and with
// trace on; and of a loop that reads TIMER every fifth instruction.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/run_fakes.h"
#include "commands/run_commands.h"
#include "simcore/execute.h"
#include "simcore/machine.h"
#include "simcore/run_control.h"

namespace {

using namespace zev;

constexpr double kLoopInstructions = 105474418.0;
constexpr std::uint16_t kLoopEnd = 0x21B;
const std::string kExpectedCycles = "Cycles : $12DC3F7E";

const std::vector<std::uint8_t> kLoop = {
    0xA6, 0x04,  // $200 LDA #4
    0xB7, 0xE1,  // $202 STA $E1
    0xA6, 0x22,  // $204 LDA #34
    0xB7, 0xE0,  // $206 STA $E0
    0xAE, 0x70,  // $208 LDX #112
    0xA6, 0x8F,  // $20A LDA #143
    0x5A,        // $20C DECX
    0x26, 0xFD,  // $20D BNE $20C
    0x4A,        // $20F DECA
    0x26, 0xFA,  // $210 BNE $20C
    0x9D,        // $212 NOP
    0x3A, 0xE0,  // $213 DEC $E0
    0x26, 0xF5,  // $215 BNE $20C
    0x3A, 0xE1,  // $217 DEC $E1
    0x26, 0xF1,  // $219 BNE $20C
    0x20, 0xFE,  // $21B BRA $21B
};

// A wait clock that is always counting, as while a script WAIT runs down
// or a waveform is recorded; it does no more than test its two states.
class CountingClock : public WaitClock {
 public:
  [[gnu::noinline]] void WaitCountdown(std::uint32_t cycles) override {
    ++steps;
    if (waiting) counter -= cycles;
    if (recording) counter += cycles;
  }
  bool Counting() const override { return true; }
  bool waiting = false;
  bool recording = false;
  std::int64_t counter = 0;
  std::uint64_t steps = 0;
};

// One timer read in every five instructions: 256 passes of an X loop of
// LDA TIMER, NOP, NOP, DECX, BNE; 328,195 instructions to $210.
const std::vector<std::uint8_t> kTimerReadLoop = {
    0xA6, 0x00,  // $200 LDA #0       256 passes
    0xB7, 0xE0,  // $202 STA $E0
    0x5F,        // $204 CLRX
    0xB6, 0x09,  // $205 LDA TIMER
    0x9D,        // $207 NOP
    0x9D,        // $208 NOP
    0x5A,        // $209 DECX
    0x26, 0xF9,  // $20A BNE $205
    0x3A, 0xE0,  // $20C DEC $E0
    0x26, 0xF5,  // $20E BNE $205
    0x20, 0xFE,  // $210 BRA $210
};
constexpr double kTimerReadInstructions = 328195.0;

void RunLoop(benchmark::State& state, bool armed, bool trace = false) {
  Machine machine;
  InitMachine(machine);
  ResetChip(machine);
  bench::LoadBytes(machine, 0x200, kLoop);
  CountingClock clock;
  if (armed) machine.hooks.wait = &clock;
  machine.Trace.on = trace;
  RunMarkers markers;
  for (auto _ : state) {
    machine.PC = 0x200;
    machine.CycleCounter = 0;
    clock.steps = 0;
    RunUntil(machine, markers, kLoopEnd);
    const bool counted = !armed || clock.steps == static_cast<std::uint64_t>(kLoopInstructions);
    if (machine.PC != kLoopEnd || CycleCounterLine(machine.CycleCounter).rfind(kExpectedCycles, 0) != 0 || !counted) {
      state.SkipWithError("the loop did not end with the expected cycle count");
    }
  }
  state.counters["instructions/s"] =
      benchmark::Counter(kLoopInstructions * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GotilLoop(benchmark::State& state) { RunLoop(state, false); }
void BM_GotilLoopWaitClockArmed(benchmark::State& state) { RunLoop(state, true); }
void BM_GotilLoopTraceOn(benchmark::State& state) { RunLoop(state, false, true); }

void BM_GotilTimerReadLoop(benchmark::State& state) {
  Machine machine;
  InitMachine(machine);
  ResetChip(machine);
  bench::LoadBytes(machine, 0x200, kTimerReadLoop);
  RunMarkers markers;
  for (auto _ : state) {
    machine.PC = 0x200;
    RunUntil(machine, markers, 0x210);
    if (machine.PC != 0x210 || machine.HaltRequested) state.SkipWithError("the loop did not reach its end");
  }
  state.counters["instructions/s"] = benchmark::Counter(
      kTimerReadInstructions * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_GotilLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GotilLoopWaitClockArmed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GotilLoopTraceOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GotilTimerReadLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
