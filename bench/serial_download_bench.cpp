// The terminal's F6 download on a pseudo-terminal: how long a file of 1000
// bytes in 40 lines takes with the default pauses (CharDelay 15 ms per
// byte, LineDelay 100 ms per LF: at least 1000 x 15 + 40 x 100 ms = 19 s),
// and how fast a file goes without pauses.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/memory_backend.h"
#include "serial/comm_terminal.h"

namespace {

// Runs a whole terminal session from scripted keys and times it against a reader thread that plays
// the board. DownloadMs opens a pseudo-terminal pair, whose slave name Line puts in TARN05K_COM1
// before the CommTerminal is built, and the thread drains the master while Enter runs. The pauses
// come from this host's settings, which a benchmark changes before the download. Both benchmarks
// write their files to BenchDir, which main removes at the end.
class BenchHost final : public serial::TerminalHost {
 public:
  int OpenWindowCount() override { return 1; }
  void SetEditorLastRow(int) override {}
  void RedrawEditor() override {}
  void ScrollEditor(plat::Key) override {}
  void ShowHelp() override {}
  serial::CommSettings Settings() override { return settings; }
  serial::TerminalColours Colours() override { return {}; }
  serial::CommSettings settings;
};

struct Line {
  Line() {
    char name[256] = {};
    openpty(&master, &slave, name, nullptr, nullptr);
    path = name;
    setenv("TARN05K_COM1", name, 1);
  }
  ~Line() {
    close(master);
    close(slave);
  }
  // Waits up to 3 seconds for each piece, far longer than the 100 ms line pause, and returns a
  // short count on silence or a failed read. The result can also exceed count, as a read takes
  // whatever is waiting.
  std::size_t Drain(std::size_t count) const {
    std::size_t got = 0;
    char buffer[65536];
    while (got < count) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 3000) != 1) break;
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    return got;
  }
  int master = -1;
  // Held open so that the master sees no hang-up when the terminal closes its own end; with no
  // slave open, a read of the master fails on Linux.
  int slave = -1;
  std::string path;
};

std::filesystem::path BenchDir() {
  return std::filesystem::temp_directory_path() / ("serial_bench_" + std::to_string(getpid()));
}

std::string MakeFile(const std::string& name, int lines, int lineLength) {
  const auto dir = BenchDir();
  std::filesystem::create_directories(dir);
  std::string text;
  // lineLength includes CR LF and must be at least 2: 25 gives 23 letters and the line end.
  for (int i = 0; i < lines; ++i) text += std::string(lineLength - 2, 'A' + i % 26) + "\r\n";
  const std::string path = (dir / name).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// One download through the terminal: F6, the name, Enter, F10.
double DownloadMs(BenchHost& host, const std::string& file, std::size_t size) {
  Line line;
  plat::MemoryDisplay display;
  plat::Screen screen(display);
  plat::MemoryKeyboard keyboard;
  plat::SystemClock clock;
  serial::CommTerminal terminal(host, screen, keyboard, clock);
  // All keys are queued beforehand, because Enter keeps this thread until the session is over.
  keyboard.Feed(plat::keys::F(6));
  keyboard.FeedText(file);
  keyboard.Feed({plat::keys::kEnter, plat::keys::F(10)});
  std::size_t received = 0;
  // The reader must run alongside: a pseudo-terminal buffers only a few KB, so a 1 MB download
  // would stall without it. received is read only after the join.
  std::thread board([&] { received = line.Drain(size); });
  const auto start = std::chrono::steady_clock::now();
  terminal.Enter();
  const auto end = std::chrono::steady_clock::now();
  board.join();
  if (received != size) std::abort();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_DownloadDefaultPauses(benchmark::State& state) {
  const int lines = 40;
  const int lineLength = 25;  // 1000 bytes: at least 19 s
  const std::string file = MakeFile("paced.s19", lines, lineLength);
  BenchHost host;
  double ms = 0;
  for (auto _ : state) ms = DownloadMs(host, file, lines * lineLength);
  state.counters["took_ms"] = ms;
  state.counters["least_ms"] = lines * lineLength * 15 + lines * 100;
}
// One pass, as it takes at least 19 s, and real time, as nearly all of it is spent waiting and not
// on the CPU.
BENCHMARK(BM_DownloadDefaultPauses)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadNoPauses(benchmark::State& state) {
  const int lines = 16384;
  const int lineLength = 64;  // 1 MB
  const std::string file = MakeFile("fast.s19", lines, lineLength);
  BenchHost host;
  host.settings.charDelayMs = 0;
  host.settings.lineDelayMs = 0;
  double ms = 0;
  for (auto _ : state) ms = DownloadMs(host, file, static_cast<std::size_t>(lines) * lineLength);
  state.counters["took_ms"] = ms;
  // For example, 1,048,576 bytes in 500 ms give 2,097,152 bytes per second.
  state.counters["bytes_per_s"] = lines * lineLength / (ms / 1000.0);
}
BENCHMARK(BM_DownloadNoPauses)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchDir());
  return 0;
}
