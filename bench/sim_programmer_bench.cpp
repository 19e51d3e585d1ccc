// The programmer against the software part with the real millisecond
// waits: a full EPROM programmed (and verified), verified, blank checked,
// and the personality EPROM dumped.
#include <benchmark/benchmark.h>

#include "platform/clock.h"
#include "platform/sim_socket_port.h"
#include "pod/programmer_operations.h"

namespace {

// Takes the place of the operator: output is dropped and a key wait is answered at once with true,
// so the timings hold no screen work and no pause for a person.
class QuietConsole final : public zev::ProgrammerConsole {
 public:
  void Write(std::string_view) override {}
  void ClearLine() override {}
  void ClearCommandArea() override {}
  bool WaitKey() override { return true; }
  zev::MenuPick ChooseItem(int) override { return {}; }
};

// The order of the members matters: they are built in the order declared, and the bus takes the
// port and clock, the programmer the bus, console, machine and state.
struct Bench {
  Bench() {
    // Each cell that is defined or holds kCellXX gets the low byte of its address, so $2A5 becomes
    // $A5; cells in other states stay as they are.
    for (unsigned a = 0x200; a <= 0x3FF; ++a)
      if (zev::IsDefined(machine.memory.cells[a]) || machine.memory.cells[a] == zev::kCellXX)
        machine.memory.cells[a] = static_cast<zev::CellValue>(a & 0xFF);
  }
  plat::SystemClock clock;
  plat::SimSocketPort port{plat::SimSocketPart{}};
  zev::SocketBus bus{port, clock};
  QuietConsole console;
  zev::Machine machine;
  zev::ProgrammerState state;
  zev::Programmer programmer{bus, console, machine, state};
};

void BM_ProgramFullEprom(benchmark::State& state) {
  for (auto _ : state) {
    // Built anew in each pass so that programming starts from a newly made part; its construction
    // is timed too.
    Bench bench;
    bench.programmer.ProgramEprom();  // with its verify
  }
}
BENCHMARK(BM_ProgramFullEprom)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_VerifyFullEprom(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) bench.programmer.VerifyEprom();
}
BENCHMARK(BM_VerifyFullEprom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BlankCheck(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) bench.programmer.BlankCheck();
}
BENCHMARK(BM_BlankCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PersonalityDump(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) bench.programmer.DumpPersonality();
}
BENCHMARK(BM_PersonalityDump)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
