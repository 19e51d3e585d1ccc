// Two-pass assembly of a generated 100,000-line source with object,
// listing and debug map written to disk: source lines per second and the
// peak resident memory of the process.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assembler/assembler.h"
#include "assembler/operation_table.h"
#include "workbench/batch_files.h"
#include "workbench/batch_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTargetLines = 100000;

// One block of code from $0200 on, about 150 bytes: every instruction
// form, a forward reference, data directives, a gap and a macro called in
// a loop. Labels carry the block number so that every block is new.
void AppendBlock(std::string& text, int block, int& lines) {
  char buffer[2048];
  const int n = block;
  const int written = std::snprintf(buffer, sizeof buffer,
      " ORG $0200\n"
      "B%05d LDA #$12\n"
      " STA $E0\n"
      " LDA $0300\n"
      " LDX F%05d\n"
      " LDA 5,X\n"
      " LDA ,X\n"
      " LDA $0123,X\n"
      " ADD <$40\n"
      " SUB >$40\n"
      " AND {3*4+1}\n"
      " INC $E1\n"
      " INC 2,X\n"
      " INCA\n"
      " CLRX\n"
      " BSET 3,$E0\n"
      " BCLR 4,$E0\n"
      " BRSET 1,$E0,B%05d\n"
      " BRCLR 2,$E1,F%05d\n"
      " BNE F%05d\n"
      " BSR F%05d\n"
      " JSR F%05d\n"
      " JMP B%05d\n"
      "C%05d EQU $10\n"
      "W%05d LDA #C%05d\n"
      " PAUSE 3\n"
      " DECA\n"
      " BNE W%05d\n"
      " DB 1,2,3,'AB',C%05d\n"
      " DW $1234,B%05d\n"
      " RMB 2\n"
      "* a comment line\n"
      " LDA TABLE,X ; a comment after the operands\n"
      " CMP #!10\n"
      " MUL\n"
      " TAX\n"
      " SEC\n"
      " CLC\n"
      "F%05d NOP\n"
      " RTS\n",
      n, n, n, n, n, n, n, n, n, n, n, n, n, n, n);
  text.append(buffer, static_cast<std::size_t>(written));
  lines += 40;
}

struct GeneratedSource {
  fs::path folder;
  std::string name;
  int lines = 0;
};

GeneratedSource Generate() {
  GeneratedSource source;
  source.folder = fs::temp_directory_path() / ("asm-bench-" + std::to_string(::getpid()));
  fs::create_directories(source.folder);
  source.name = (source.folder / "bench.asm").string();
  std::ofstream(source.folder / "defs.inc") << "* definitions\nTABLE EQU $0380\nLIMIT EQU !200\n";
  std::string text =
      "* generated benchmark source\n"
      " INCLUDE \"defs.inc\"\n"
      " MACRO PAUSE\n"
      " LDX #%1\n"
      "LOOP DECX\n"
      " BNE LOOP\n"
      "$MACROEND\n";
  source.lines = 7;
  for (int block = 0; source.lines + 40 <= kTargetLines; ++block) AppendBlock(text, block, source.lines);
  while (source.lines < kTargetLines) {
    text += " NOP\n";
    ++source.lines;
  }
  std::ofstream(source.name, std::ios::binary) << text;
  return source;
}

void BM_AssembleWithAllOutputs(benchmark::State& state) {
  const GeneratedSource source = Generate();
  const fs::path before = fs::current_path();
  fs::current_path(source.folder);  // INCLUDE names are taken from the current folder
  tarn::MemoryLineSource lines;
  std::string reason;
  if (!lines.LoadFile(source.name, &reason)) {
    state.SkipWithError(reason.c_str());
    return;
  }
  tarn::AssemblerOptions options;  // object, listing and map on
  tarn::DiskOutputOpener opener({[] { return tarn::ListingClockTime{2026, 1, 1, 0, 0}; }, 8,
                                 tarn::CycleTable()});
  tarn::SilentProgress progress;
  tarn::DiskIncludeOpener includes;
  for (auto _ : state) {
    const tarn::AssemblyResult result = tarn::Assemble(source.name, options, lines, opener, progress, includes);
    if (result.status != tarn::kAssemblyOk) {
      state.SkipWithError(("line " + std::to_string(result.line) + ": " + result.message).c_str());
      break;
    }
  }
  fs::current_path(before);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(source.lines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::error_code ignored;
  fs::remove_all(source.folder, ignored);
}

BENCHMARK(BM_AssembleWithAllOutputs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
