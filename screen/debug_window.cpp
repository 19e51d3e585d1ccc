/*
 * Passes command output to the console window, turning each "\n" into a return and line feed and
 * counting it. While output is held, text only collects in a string; Release sends it through the
 * same path, so it is split and counted then. Keep and PutBack carry rows and cursor over a
 * redraw.
 */
#include "screen/debug_window.h"

#include <string>

namespace zev {

void DebugWindow::WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void DebugWindow::Write(std::string_view text) {
  if (holding_) {
    held_ += text;
    return;
  }
  // A line end of the commands' output starts the next row at its first
  // column.
  std::string_view rest = text;
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
    console_.Write(rest.substr(0, end));
    console_.Write("\r\n");
    ++linesEnded_;
  }
  console_.Write(rest);
}

void DebugWindow::Bell() { screen_.Bell(); }

void DebugWindow::Release() {
  // Cleared before the call to Write, which would otherwise just store the text again.
  holding_ = false;
  std::string held;
  held.swap(held_);
  Write(held);
}

void DebugWindow::EraseLastChar() {
  int row = Row();
  int col = Col();
  if (col <= 1) {
    // The character before a wrap stands at the end of the row above.
    if (row <= 1) return;
    --row;
    // One past the last column, since the decrement below applies to both cases: with 78 columns,
    // 79 becomes 78.
    col = kDebugArea.Width() + 1;
  }
  --col;
  console_.GotoXY(col, row);
  console_.Write(" ");
  console_.GotoXY(col, row);
}

void DebugWindow::EndOpenLine() {
  if (!AtLineStart()) WriteLine("");
}

void DebugWindow::Clear() { console_.Clear(); }

DebugWindow::Kept DebugWindow::Keep() const {
  Kept kept;
  for (int i = 0; i < kDebugArea.Height(); ++i)
    kept.rows[i] = screen_.TextAt(kDebugArea.top + i, kDebugArea.left, kDebugArea.Width());
  kept.row = Row();
  kept.col = Col();
  return kept;
}

void DebugWindow::PutBack(const Kept& kept) {
  // Rows are written directly to the screen, because sending them through the console could wrap
  // or scroll them.
  for (int i = 0; i < kDebugArea.Height(); ++i)
    screen_.WriteAt(kDebugArea.top + i, kDebugArea.left, kept.rows[i], console_.Attr());
  console_.GotoXY(kept.col, kept.row);
}

void DebugWindow::PlaceCursor() { console_.PlaceCursor(); }

}  // namespace zev
