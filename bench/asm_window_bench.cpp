// The cost of the ASSEMBLE window: one assembly of a generated source with
// the progress fields drawn on the memory screen after every call, against
// the same assembly without a window. No files are written.

#include <benchmark/benchmark.h>

#include <string>

#include "assembler/assembler.h"
#include "assembler/assembly_progress.h"
#include "workbench/batch_files.h"
#include "assembler/line_source.h"
#include "assembler/operation_table.h"
#include "platform/memory_backend.h"
#include "platform/screen.h"
#include "workbench/assemble_window.h"

namespace {

// Labelled loops of a few instructions: one label every four lines, and
// back to the start of ROM every 40 loops so the code fits the chip.
std::string GeneratedText(int lines) {
  std::string text;
  for (int i = 0; i + 4 <= lines; i += 4) {
    if (i % 160 == 0) text += " ORG $0200\n";
    const std::string n = std::to_string(i);
    text += "L" + n + " LDA #1\n STA $E0\n DECA\n BNE L" + n + "\n";
  }
  return text;
}

tarn::AssemblerOptions NoFiles() {
  tarn::AssemblerOptions options;
  options.listing = options.object = options.map = false;
  return options;
}

void Run(benchmark::State& state, bool window) {
  const int lines = static_cast<int>(state.range(0));
  tarn::MemoryLineSource source(GeneratedText(lines));
  tarn::DiskOutputOpener opener({tarn::LocalClockTime, 8, tarn::CycleTable()});
  plat::MemoryDisplay display;
  plat::Screen screen(display);
  plat::MemoryKeyboard keyboard;
  tarn::DiskIncludeOpener includes;
  for (auto _ : state) {
    tarn::AssemblyResult result;
    if (window) {
      tarn::AssembleWindow progress(screen, keyboard, 0x1F);
      result = tarn::Assemble("bench.asm", NoFiles(), source, opener, progress, includes);
    } else {
      tarn::SilentProgress progress;
      result = tarn::Assemble("bench.asm", NoFiles(), source, opener, progress, includes);
    }
    if (result.status != tarn::kAssemblyOk) state.SkipWithError(result.message.c_str());
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["presents"] = static_cast<double>(display.Presents()) / state.iterations();
}

void BM_AssembleInWindow(benchmark::State& state) { Run(state, true); }
void BM_AssembleSilent(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_AssembleInWindow)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleSilent)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
