// The editor's cost per key in a 10-line and a 100,000-line text: a typed
// character (with the backspace that takes it out again), a cursor move
// (down and up again) and a page move (PgDn and PgUp), each through the
// key interpreter, the background work and the curses back end, with the
// bytes the terminal receives per key (an xterm-256color behind a file).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/memory_backend.h"
#include "platform/terminal_display.h"

// Last: it brings in curses, which defines many short macros.
#include "bench/counting_terminal.h"

namespace {

struct Rig {
  explicit Rig(long lines) : display(true, false), screen(display), editor(screen, keyboard) {
    std::vector<std::string> text;
    for (long i = 0; i < lines; ++i) {
      text.push_back("LOOP" + std::to_string(i) + "   LDA   $E0,X     ; line " + std::to_string(i));
    }
    editor.OpenFirstWindow();
    editor.SetText(*editor.CurrentWindow, text);
    editor.ShowLineNumber(lines / 2);
    editor.CurrentWindow->cursorCol = 10;
    editor.ProcessWaitingKeys();
  }
  void Press(plat::Key key) {
    keyboard.Feed(key);
    editor.ProcessWaitingKeys();
  }

  bench::CountingTerminal terminal;
  plat::CursesDisplay display;
  plat::Screen screen;
  plat::MemoryKeyboard keyboard;
  tarn::Editor editor;
};

void RunPairs(benchmark::State& state, plat::Key first, plat::Key second, bool atLastRow = false) {
  Rig rig(state.range(0));
  if (atLastRow) {
    for (int i = 0; i < rig.editor.CurrentWindow->TextRows(); ++i) rig.Press(plat::keys::kDown);
  }
  const long bytesBefore = rig.terminal.Bytes();
  for (auto _ : state) {
    rig.Press(first);
    rig.Press(second);
  }
  const double keys = 2.0 * static_cast<double>(state.iterations());
  state.counters["terminal_bytes/key"] = static_cast<double>(rig.terminal.Bytes() - bytesBefore) / keys;
  state.SetItemsProcessed(static_cast<int64_t>(keys));
}

void BM_TypedKey(benchmark::State& state) {
  RunPairs(state, plat::Key::Char('x'), plat::keys::kBackspace);
}
void BM_CursorMove(benchmark::State& state) { RunPairs(state, plat::keys::kDown, plat::keys::kUp); }
void BM_PageDown(benchmark::State& state) { RunPairs(state, plat::keys::kPgDn, plat::keys::kPgUp); }
// Down on the last text row scrolls the view a line; ^W there scrolls it
// back with the cursor: every text row changes.
void BM_LineScroll(benchmark::State& state) {
  RunPairs(state, plat::keys::kDown, plat::keys::Ctrl('W'), true);
}
// Whole-text moves walk the text once by their nature.
void BM_TextEndAndBegin(benchmark::State& state) {
  RunPairs(state, plat::keys::kCtrlPgDn, plat::keys::kCtrlPgUp);
}

BENCHMARK(BM_TypedKey)->Arg(10)->Arg(100000);
BENCHMARK(BM_CursorMove)->Arg(10)->Arg(100000);
BENCHMARK(BM_PageDown)->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_LineScroll)->Arg(1000)->Arg(100000);
BENCHMARK(BM_TextEndAndBegin)->Arg(10)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
