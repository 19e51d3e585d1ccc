// The debugger screen's cost. ST with a full refresh: how many cells change
// and how many bytes the curses back end sends to the terminal per step
// (the terminal is an xterm-256color behind a counting stream). GO with the
// display frozen, on the screen and headless: simulated instructions per
// second, which should be the same.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "bench/run_fakes.h"
#include "commands/batch_sink.h"
#include "commands/command_loop.h"
#include "commands/startup.h"
#include "commands/object_services.h"
#include "commands/printer_ports.h"
#include "platform/memory_backend.h"
#include "platform/terminal_display.h"
#include "screen/screen_session.h"
#include "simcore/run_control.h"

// Last: it brings in curses, which defines many short macros.
#include "bench/counting_terminal.h"

namespace {

using namespace zev;

// LDA #1; loop: INCA; STA $E0; BRA loop; timer overflow interrupt off.
constexpr const char* kProgram = "MM 200 A6 01 4C B7 E0 20 FB";

struct Folder {
  Folder() {
    path = std::filesystem::temp_directory_path() / ("zev05k_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  std::filesystem::path path;
};

struct Rig {
  explicit Rig(plat::Display& display) : screen(display) {
    const std::string arguments[] = {"*"};
    session.Start(arguments);
    ExecuteCommandLine(session.Context(), session.GetDispatcher(), kProgram);
    ExecuteCommandLine(session.Context(), session.GetDispatcher(), "PC 200");
    ExecuteCommandLine(session.Context(), session.GetDispatcher(), "LISTOFF");
    screen.Flush();
  }
  Folder folder;
  plat::Screen screen;
  plat::MemoryKeyboard keyboard;
  plat::FakeClock clock;
  SettingsPrinterPorts ports{{}, nullptr};
  ScreenSession session{screen, keyboard, clock, ports, folder.path};
};

int ChangedCells(const plat::CellGrid& before, const plat::CellGrid& after) {
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] == after[i] ? 0 : 1;
  return changed;
}

void BM_StepOnTerminal(benchmark::State& state) {
  bench::CountingTerminal terminal;
  plat::CursesDisplay display(true, false);
  Rig rig(display);
  const long bytesBefore = terminal.Bytes();
  long cells = 0;
  for (auto _ : state) {
    const plat::CellGrid before = rig.screen.Cells();
    ExecuteCommandLine(rig.session.Context(), rig.session.GetDispatcher(), "ST");
    rig.screen.Flush();
    cells += ChangedCells(before, rig.screen.Cells());
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["terminal_bytes/step"] = static_cast<double>(terminal.Bytes() - bytesBefore) / steps;
  state.counters["cells_changed/step"] = static_cast<double>(cells) / steps;
}
BENCHMARK(BM_StepOnTerminal);

// The run ends when the key poll has been asked this often.
constexpr int kPollsPerRun = 1000;

void RunGo(benchmark::State& state, Machine& machine) {
  bench::StopAfterPolls keys(kPollsPerRun);
  machine.hooks.keys = &keys;
  RunMarkers markers;
  std::uint64_t instructions = 0;
  for (auto _ : state) {
    keys.polls = 0;
    FreeRun(machine, markers, 0x200);
    instructions += static_cast<std::uint64_t>(kPollsPerRun) * kFreeRunPollInterval;
  }
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}

void BM_GoFrozenOnScreen(benchmark::State& state) {
  plat::MemoryDisplay display;
  Rig rig(display);
  RunGo(state, rig.session.GetMachine());
}
BENCHMARK(BM_GoFrozenOnScreen)->Unit(benchmark::kMillisecond);

// The same start-up and program without a screen, as zev05k --batch has it.
void BM_GoFrozenHeadless(benchmark::State& state) {
  Folder folder;
  Machine machine;
  std::ostringstream out;
  std::istringstream in;
  BatchSink sink(out);
  StreamLineInput keyboard(in, sink);
  machine.hooks.messages = &sink;
  const SettingsPrinterPorts ports({}, nullptr);
  SimContext context(machine, sink, keyboard);
  context.ports = &ports;
  ObjectServices services(context, std::nullopt);
  const std::string arguments[] = {"*"};
  RunStartup(context, folder.path, arguments, BuiltInStartupHooks());
  const Dispatcher dispatcher(BuiltInCommandFamilies());
  ExecuteCommandLine(context, dispatcher, kProgram);
  ExecuteCommandLine(context, dispatcher, "LISTOFF");
  RunGo(state, machine);
}
BENCHMARK(BM_GoFrozenHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
