// A free run (GO, display frozen) of a small 68HC705K1 program: a main loop
// that polls port A and a timer-overflow interrupt every 1024 cycles that
// counts in RAM. A breakpoint is set where the program never goes. Reports
// simulated instructions per second, with trace off and on, counted by a
// wait clock (so every step is told of it, as while a script WAIT counts),
// and with the wait clock idle, counted from the key polls.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/run_fakes.h"
#include "simcore/execute.h"
#include "simcore/machine.h"
#include "simcore/run_control.h"

namespace {

using namespace zev;

// The run ends when the key poll has been asked this often: about ten
// million instructions at one poll per kFreeRunPollInterval steps.
constexpr int kPollsPerRun = 2500;

// Counts steps the way the script wait is told of them.
class StepCounter : public WaitClock {
 public:
  void WaitCountdown(std::uint32_t) override { ++steps; }
  std::uint64_t steps = 0;
};

const std::vector<std::uint8_t> kMain = {
    0xAE, 0x00,  // $200 LDX #0
    0x3F, 0xE0,  // $202 CLR $E0
    0xA6, 0x20,  // $204 LDA #$20      timer overflow interrupt on
    0xB7, 0x08,  // $206 STA TCSR
    0x9A,        // $208 CLI
    0xB6, 0x00,  // $209 LDA PORTA     wait for pin 0
    0xA4, 0x01,  // $20B AND #1
    0x27, 0xFA,  // $20D BEQ $209
    0x9D,        // $20F NOP
    0x20, 0xF7,  // $210 BRA $209
};
const std::vector<std::uint8_t> kTimerInterrupt = {
    0xA6, 0x28,  // $300 LDA #$28      clear the overflow flag, keep the enable
    0xB7, 0x08,  // $302 STA TCSR
    0x3C, 0xE0,  // $304 INC $E0
    0x80,        // $306 RTI
};

void LoadProgram(Machine& machine, bool traceOn) {
  InitMachine(machine);
  ResetChip(machine);  // DDRA 0: port A reads its input pins
  bench::LoadBytes(machine, 0x200, kMain);
  bench::LoadBytes(machine, 0x300, kTimerInterrupt);
  bench::LoadBytes(machine, kTimerVector, {0x03, 0x00});
  machine.Breakpoints.Set(0x3C0, 'c', 0);
  machine.Trace.on = traceOn;
  machine.Trace.Clear();
}

void FreeRunProgram(benchmark::State& state, bool traceOn) {
  Machine machine;
  LoadProgram(machine, traceOn);
  bench::StopAfterPolls keys(kPollsPerRun);
  StepCounter counter;
  machine.hooks.keys = &keys;
  machine.hooks.wait = &counter;
  RunMarkers markers;

  for (auto _ : state) {
    keys.polls = 0;
    FreeRun(machine, markers, 0x200);
    if (!machine.HaltRequested || machine.PC < 0x200) state.SkipWithError("the run did not end by the key");
  }
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(counter.steps), benchmark::Counter::kIsRate);
  state.counters["timer interrupts"] = static_cast<double>(machine.memory.cells[0xE0]);
}

void BM_FreeRunTraceOff(benchmark::State& state) { FreeRunProgram(state, false); }
void BM_FreeRunTraceOn(benchmark::State& state) { FreeRunProgram(state, true); }

// The same runs with the wait clock idle: each run makes kPollsPerRun polls
// of kFreeRunPollInterval steps, less the steps of the first interval that
// the poll countdown left over from the run before it had already counted.
void FreeRunIdleClock(benchmark::State& state, bool traceOn) {
  Machine machine;
  LoadProgram(machine, traceOn);
  bench::StopAfterPolls keys(kPollsPerRun);
  machine.hooks.keys = &keys;
  RunMarkers markers;
  double instructions = 0;
  for (auto _ : state) {
    keys.polls = 0;
    const std::uint32_t countdown = std::min(machine.PollCountdown, kFreeRunPollInterval);
    FreeRun(machine, markers, 0x200);
    if (!machine.HaltRequested || machine.PC < 0x200) state.SkipWithError("the run did not end by the key");
    instructions += static_cast<double>(kPollsPerRun - 1) * kFreeRunPollInterval + countdown;
  }
  state.counters["instructions/s"] = benchmark::Counter(instructions, benchmark::Counter::kIsRate);
  state.counters["timer interrupts"] = static_cast<double>(machine.memory.cells[0xE0]);
}

void BM_FreeRunIdleClockTraceOff(benchmark::State& state) { FreeRunIdleClock(state, false); }
void BM_FreeRunIdleClockTraceOn(benchmark::State& state) { FreeRunIdleClock(state, true); }

BENCHMARK(BM_FreeRunTraceOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeRunTraceOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeRunIdleClockTraceOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeRunIdleClockTraceOn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
