// The editor's own file and replace commands on a 5 MB, 100,000-line
// source: loading it into a window, saving it (with its backup) and a
// global replace without questions that changes every line.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/file_saving.h"
#include "editor/search_commands.h"
#include "platform/memory_backend.h"

namespace {

namespace fs = std::filesystem;

// Every benchmark builds its own Bench: a real editor on an in-memory screen and keyboard, with
// the generated source in a per-process temporary folder, so the times include file access but no
// terminal output. Load is the common way in, and CurrentWindow carries the text from there to
// SaveText or RunReplace. Between passes the load and replace benchmarks put the window back to
// one empty line with the timer stopped.
constexpr int kLines = 100000;

std::string MakeSource() {
  std::string text;
  char line[128];
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(line, sizeof line, "L%06d  LDA   $%04X,X         ; load the table entry %6d\n", i, i & 0xFFFF, i);
    text += line;
  }
  return text;
}

struct Bench {
  Bench() : screen(display), editor(std::make_unique<tarn::Editor>(screen, keyboard)) {
    folder = fs::temp_directory_path() / ("edit_commands_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    source = (folder / "big.asm").string();
    std::ofstream(source, std::ios::binary) << MakeSource();
    editor->AddExtension(&commands);
    editor->OpenFirstWindow();
  }
  ~Bench() {
    // The editor goes first, while the commands it holds a pointer to and the folder still exist.
    editor.reset();
    fs::remove_all(folder);
  }
  void Load() {
    // A fresh window each time: the first one's text is replaced.
    tarn::EditWindow& window = *editor->CurrentWindow;
    window.fileName = "NONAME.ASM";
    commands.LoadIntoWindow(*editor, source);
  }

  fs::path folder;
  std::string source;
  plat::MemoryDisplay display;
  plat::Screen screen;
  plat::MemoryKeyboard keyboard;
  tarn::EditorCommands commands;
  std::unique_ptr<tarn::Editor> editor;
};

long CountLines(tarn::Editor& editor) {
  long n = 0;
  for (const tarn::TextLine* l = editor.FirstLineOf(*editor.CurrentWindow); l != nullptr; l = l->next) ++n;
  return n;
}

void BM_LoadIntoWindow(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.Load();
    // The count walks the whole list, so it stays outside the timed part.
    state.PauseTiming();
    state.counters["lines"] = static_cast<double>(CountLines(*b.editor));
    // Back to an empty text for the next load.
    b.editor->SetText(*b.editor->CurrentWindow, {""});
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(b.source)));
}
BENCHMARK(BM_LoadIntoWindow)->Unit(benchmark::kMillisecond);

void BM_SaveText(benchmark::State& state) {
  Bench b;
  b.Load();
  tarn::EditWindow& window = *b.editor->CurrentWindow;
  for (auto _ : state) {
    window.modified = true;
    tarn::SaveText(*b.editor, b.commands.Files(), window, window.fileName);
  }
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);

void BM_GlobalReplace(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    // A pass leaves no LDA behind, so the text is loaded afresh with the timer stopped; otherwise
    // a second pass would find nothing to replace.
    state.PauseTiming();
    b.editor->SetText(*b.editor->CurrentWindow, {""});
    b.Load();
    b.editor->Prompts.searchText = "LDA";
    b.editor->Prompts.replaceText = "LDX";
    b.editor->Prompts.searchOptions = "GN";
    state.ResumeTiming();
    tarn::RunReplace(*b.editor);
  }
  // Not measured: LDA stands once in each generated line, which makes 100,000 replacements a pass.
  state.counters["replacements"] = kLines;
}
BENCHMARK(BM_GlobalReplace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
