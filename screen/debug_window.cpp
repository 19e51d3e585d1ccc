#include "screen/debug_window.h"

#include <algorithm>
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
  for (char c : text) {
    if (c == '\n') {
      NewLine();
    } else if (c == '\r') {
      col_ = 1;
    } else if (c == '\a') {
      Bell();
    } else {
      PutChar(c);
    }
  }
  PlaceCursor();
}

void DebugWindow::Bell() { screen_.Bell(); }

void DebugWindow::Release() {
  holding_ = false;
  std::string held;
  held.swap(held_);
  Write(held);
}

void DebugWindow::PutChar(char c) {
  if (col_ > kDebugArea.Width()) NewLine();
  screen_.WriteAt(kDebugArea.top + row_ - 1, kDebugArea.left + col_ - 1, std::string_view(&c, 1),
                  textAttr_);
  ++col_;
}

void DebugWindow::NewLine() {
  col_ = 1;
  if (row_ < kDebugArea.Height()) {
    ++row_;
    return;
  }
  ScrollUp();
}

void DebugWindow::ScrollUp() {
  for (int row = kDebugArea.top; row < kDebugArea.bottom; ++row)
    for (int col = kDebugArea.left; col <= kDebugArea.right; ++col) {
      const plat::Cell below = screen_.At(row + 1, col);
      screen_.WriteAt(row, col, std::string(1, static_cast<char>(below.ch)), below.attr);
    }
  screen_.WriteAt(kDebugArea.bottom, kDebugArea.left, std::string(kDebugArea.Width(), ' '),
                  textAttr_);
}

void DebugWindow::EraseLastChar() {
  if (col_ <= 1) {
    // The character before a wrap stands at the end of the row above.
    if (row_ <= 1) return;
    --row_;
    col_ = kDebugArea.Width() + 1;
  }
  --col_;
  screen_.WriteAt(kDebugArea.top + row_ - 1, kDebugArea.left + col_ - 1, " ", textAttr_);
  PlaceCursor();
}

void DebugWindow::EndOpenLine() {
  if (!AtLineStart()) WriteLine("");
}

void DebugWindow::Clear() {
  screen_.FillRect(kDebugArea, ' ', textAttr_);
  row_ = 1;
  col_ = 1;
  PlaceCursor();
}

void DebugWindow::PlaceCursor() {
  const int col = std::min(col_, kDebugArea.Width());
  screen_.SetCursor(kDebugArea.top + row_ - 1, kDebugArea.left + col - 1);
}

}  // namespace zev
