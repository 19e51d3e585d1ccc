// Two-pass assembly of generated 100,000-line sources with object, listing
// and debug map written to disk: source lines per second and the peak
// resident memory of the process. Two mixes: plain instructions, and a
// source rich in EQU, macro calls, braced expressions and DB.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "assembler/assembler.h"
#include "assembler/operation_table.h"
#include "workbench/batch_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTargetLines = 100000;

template <typename... Args>
void Append(std::string& text, int& lines, const char* format, Args... args) {
  char buffer[256];
  const int written = std::snprintf(buffer, sizeof buffer, format, args...);
  // snprintf returns the full length even when it cuts the text, so a line must stay under 256
  // characters. Each format holds exactly one newline, which keeps the line count true.
  text.append(buffer, static_cast<std::size_t>(written));
  ++lines;
}

// Every instruction form, one per line, in blocks of 40 lines that fill
// $0200..$03EF once each; labels carry the block number.
void AppendPlainBlock(std::string& text, int block, int& lines) {
  const int n = block;
  Append(text, lines, " ORG $0200\n");
  Append(text, lines, "B%05d LDA #$12\n", n);
  const char* const kBody[] = {
      " STA $E0",        " LDA $0300",     " LDA 5,X",         " LDA ,X",       " LDA $0123,X",
      " ADD <$40",       " SUB >$40",      " INC $E1",         " INC 2,X",      " INCA",
      " CLRX",           " BSET 3,$E0",    " BCLR 4,$E0",      " TAX",          " CMP #!10",
      " MUL",            " SEC",           " CLC",             " LDX $E2",      " STX $E3",
      " ORA #%00001111", " AND #$F0",      " EOR $E4",         " ROLA",         " LSRX",
      " TST $E5",        " DECX",          " NEGA",            " COMA",         " ASL $E6",
      " RSP",            " TXA",           " NOP",
  };
  // Passed as an argument, not as the format, because "#%00001111" holds a percent sign.
  for (const char* line : kBody) Append(text, lines, "%s\n", line);
  Append(text, lines, " BRSET 1,$E0,B%05d\n", n);
  // F is defined on the block's last line, so this branch and the JSR below are forward
  // references.
  Append(text, lines, " BRCLR 2,$E1,F%05d\n", n);
  Append(text, lines, " BNE B%05d\n", n);
  Append(text, lines, " JSR F%05d\n", n);
  Append(text, lines, "F%05d RTS\n", n);
}

// Definitions, macro calls, braced expressions and data, 40 lines a block.
void AppendRichBlock(std::string& text, int block, int& lines) {
  const int n = block;
  Append(text, lines, " ORG $0200\n");
  Append(text, lines, "C%05d EQU $10\n", n);
  // Each definition builds on earlier ones: C is 16, D is 16*2+1 = 33, E is 33-16 = 17 and S is
  // (16+3)*4 = 76.
  Append(text, lines, "D%05d EQU {C%05d*2+1}\n", n, n);
  Append(text, lines, "E%05d EQU {D%05d-C%05d}\n", n, n, n);
  Append(text, lines, "S%05d EQU {(C%05d+3)*4}\n", n, n);
  for (int i = 0; i < 6; ++i) Append(text, lines, " PAUSE %d\n", i + 1);
  // The first argument replaces %1 in the STORE body and the braced second one %2, so each call
  // loads a value and stores it.
  for (int i = 0; i < 4; ++i) Append(text, lines, " STORE $E%d,{C%05d+%d}\n", i, n, i);
  for (int i = 0; i < 6; ++i) Append(text, lines, " DB %d,{C%05d+%d},'AB',$%02X\n", i, n, i, i * 7);
  // B is defined only on the line after these, which makes it a forward reference.
  for (int i = 0; i < 4; ++i) Append(text, lines, " DW {S%05d*%d},B%05d\n", n, i + 1, n);
  Append(text, lines, "B%05d LDA #{E%05d&$0F}\n", n, n);
  for (int i = 0; i < 6; ++i) Append(text, lines, " LDX #{D%05d>%d}\n", n, i % 3);
  for (int i = 0; i < 4; ++i) Append(text, lines, " ADD {C%05d+$E0}\n", n);
  Append(text, lines, " DB 'a longer string of text'\n");
  Append(text, lines, "* a comment line\n");
  // TABLE comes from defs.inc, so this mix needs the INCLUDE that Generate writes.
  Append(text, lines, " LDA TABLE,X ; a comment after the operands\n");
  Append(text, lines, " BNE B%05d\n", n);
  Append(text, lines, " RMB 2\n");
  Append(text, lines, " RTS\n");
}

struct GeneratedSource {
  fs::path folder;
  std::string name;
  int lines = 0;
};

using BlockMaker = void (*)(std::string&, int, int&);

// Writes a main source of exactly kTargetLines lines and its INCLUDE file. The tag and process id
// in the folder name keep the two mixes, and benchmark processes running side by side, out of each
// other's files.
GeneratedSource Generate(const char* tag, BlockMaker block) {
  GeneratedSource source;
  source.folder = fs::temp_directory_path() / ("asm-bench-" + std::string(tag) + "-" + std::to_string(::getpid()));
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
      "$MACROEND\n"
      " MACRO STORE\n"
      " LDA #%2\n"
      " STA %1\n"
      "$MACROEND\n";
  // The number of lines in the text above; it must change with that text.
  source.lines = 11;
  // The block maker advances the count itself. Plain blocks add 40 lines, so 2499 of them go from
  // 11 to 99971; rich blocks add 42, and 2380 of them reach the same 99971. The loop below then
  // adds 29 NOP lines.
  for (int n = 0; source.lines + 40 <= kTargetLines; ++n) block(text, n, source.lines);
  while (source.lines < kTargetLines) {
    text += " NOP\n";
    ++source.lines;
  }
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(source.name, std::ios::binary) << text;
  return source;
}

// Generates and loads the source once, outside the timed loop, so the timing covers Assemble with
// its output files but not the reading of the main source. The library may call this several times
// while it settles the iteration count; each call makes its files afresh.
void AssembleGenerated(benchmark::State& state, const char* tag, BlockMaker block) {
  const GeneratedSource source = Generate(tag, block);
  const fs::path before = fs::current_path();
  fs::current_path(source.folder);  // INCLUDE names are taken from the current folder
  tarn::MemoryLineSource lines;
  std::string reason;
  if (!lines.LoadFile(source.name, &reason)) {
    state.SkipWithError(reason.c_str());
    return;
  }
  tarn::AssemblerOptions options;  // object, listing and map on
  // A fixed clock gives each run the same listing time.
  tarn::DiskOutputOpener opener({[] { return tarn::ListingClockTime{2026, 1, 1, 0, 0}; }, 8,
                                 tarn::CycleTable()});
  tarn::SilentProgress progress;
  tarn::DiskIncludeOpener includes;
  for (auto _ : state) {
    const tarn::AssemblyResult result = tarn::Assemble(source.name, options, lines, opener, progress, includes);
    if (result.status != tarn::kAssemblyOk) {
      state.SkipWithError(("line " + std::to_string(result.line) + ": " + result.message).c_str());
      // The library requires leaving the loop after SkipWithError; breaking still reaches the
      // clean-up below.
      break;
    }
  }
  // The current folder belongs to the whole process, and this one is about to be deleted.
  fs::current_path(before);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The library multiplies by the iterations and divides by the time: 100000 lines at 50 ms each
  // show as 2,000,000 per second. Only main source lines count, not INCLUDE lines or macro
  // expansions.
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(source.lines), benchmark::Counter::kIsIterationInvariantRate);
  // Linux gives ru_maxrss in kilobytes. It is a peak for the whole process and never falls, so a
  // mix run second shows at least the first one's figure.
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["cores"] = static_cast<double>(::sysconf(_SC_NPROCESSORS_ONLN));
  // The machine's load when the run ended: figures are CPU time, which
  // other work on the same cores still slows.
  double load[1] = {0};
  // The counter is left out when the system gives no load average.
  if (::getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
  std::error_code ignored;
  // With an error code the removal does not throw, so a leftover file cannot fail the run.
  fs::remove_all(source.folder, ignored);
}

void BM_AssemblePlainMix(benchmark::State& state) { AssembleGenerated(state, "plain", AppendPlainBlock); }
void BM_AssembleRichMix(benchmark::State& state) { AssembleGenerated(state, "rich", AppendRichBlock); }

BENCHMARK(BM_AssemblePlainMix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssembleRichMix)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the benchmarks registered above. Choosing one mix with
// --benchmark_filter keeps the other out of its peak memory figure.
BENCHMARK_MAIN();
