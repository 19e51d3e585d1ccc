// What the pod link costs a run. A free run of a loop that never touches
// the ports, without a pod object, with the pod link on a port where no pod
// answers (the pod is off), and with the software pod attached (only the
// attention poll every few thousand steps); and one port write, clocked bit
// by bit to the software pod and settled, without the 1 ms re-read pause.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/run_fakes.h"
#include "platform/clock.h"
#include "platform/printer_ports.h"
#include "platform/sim_pod_port.h"
#include "pod/pod_link.h"
#include "simcore/machine.h"
#include "simcore/run_control.h"

namespace {

using namespace zev;

constexpr int kPollsPerRun = 2500;

// $200 CLR $E0; $202 INC $E0; $204 BRA $202.
const std::vector<std::uint8_t> kLoop = {0x3F, 0xE0, 0x3C, 0xE0, 0x20, 0xFC};

enum class PodSetup { kNoPodObject, kPodOff, kPodOn };

plat::PrinterPortBank Bank(PodSetup setup) {
  const char* text = setup == PodSetup::kPodOn ? "sim-pod" : "unconnected";
  return plat::PrinterPortBank(plat::PrinterPortSettings([text](int) { return std::string(text); }, nullptr));
}

void FreeRun(benchmark::State& state, PodSetup setup) {
  Machine machine;
  InitMachine(machine);
  plat::FakeClock clock;
  plat::PrinterPortBank bank = Bank(setup);
  Pod pod(machine, bank, clock);
  if (setup != PodSetup::kNoPodObject) machine.hooks.pod = &pod;
  bench::LoadBytes(machine, 0x200, kLoop);
  ResetChip(machine);  // detects the pod when there is one
  if ((setup == PodSetup::kPodOn) != machine.PodAttached) state.SkipWithError("pod state not as set up");
  bench::StopAfterPolls keys(kPollsPerRun);
  machine.hooks.keys = &keys;
  RunMarkers markers;
  std::uint64_t steps = 0;
  for (auto _ : state) {
    keys.polls = 0;
    FreeRun(machine, markers, 0x200);
    steps += static_cast<std::uint64_t>(kPollsPerRun) * kFreeRunPollInterval;
  }
  state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_FreeRunNoPodObject(benchmark::State& state) { FreeRun(state, PodSetup::kNoPodObject); }
void BM_FreeRunPodOff(benchmark::State& state) { FreeRun(state, PodSetup::kPodOff); }
void BM_FreeRunPodOnNoPortAccess(benchmark::State& state) { FreeRun(state, PodSetup::kPodOn); }

// One PodTransfer of a PORTA write to the software pod: two exchanges of 16
// clocked bits each (three when the pins change); the fake clock skips the
// 1 ms pause between them, which a real run adds to every port access.
void BM_PortWriteTransfer(benchmark::State& state) {
  Machine machine;
  InitMachine(machine);
  plat::FakeClock clock;
  plat::PrinterPortBank bank = Bank(PodSetup::kPodOn);
  Pod pod(machine, bank, clock);
  machine.hooks.pod = &pod;
  pod.PodDetect();
  std::uint8_t value = 0;
  for (auto _ : state) pod.PodTransfer(0, value++);
  state.counters["transfers/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FreeRunNoPodObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeRunPodOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeRunPodOnNoPortAccess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortWriteTransfer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
