/*
 * Turns a stream of characters into writes at screen positions inside a rectangle. The cursor
 * (row_, col_) is kept relative to the window and 1-based; each write adds the rectangle's corner
 * to it, and PlaceCursor copies it to the screen once the text is done. col_ may stand one past
 * the width, which marks a wrap that has not happened yet.
 */
#include "platform/console_window.h"

#include <algorithm>
#include <string>

namespace plat {

ConsoleWindow::ConsoleWindow(Screen& screen, const Rect& rect, uint8_t attr)
    : screen_(screen), rect_(rect), attr_(attr) {
  SetRect(rect);
}

void ConsoleWindow::SetRect(const Rect& rect) {
  rect_ = Rect{std::max(rect.left, 1), std::max(rect.top, 1),
               std::min(rect.right, kScreenCols), std::min(rect.bottom, kScreenRows)};
  // A rectangle that is inverted or wholly off the screen has no cells left after clipping; the
  // full screen replaces it, so width and height stay at least 1.
  if (rect_.Width() < 1 || rect_.Height() < 1) rect_ = kFullScreen;
  row_ = 1;
  col_ = 1;
  PlaceCursor();
}

void ConsoleWindow::PlaceCursor() {
  // After the last column the wrap waits for the next character, so a line
  // that fills the window followed by CR LF leaves no blank line.
  int col = std::min(col_, rect_.Width());
  screen_.SetCursor(rect_.top + row_ - 1, rect_.left + col - 1);
}

void ConsoleWindow::ScrollUp() { screen_.ScrollRect(rect_, 1, attr_); }

void ConsoleWindow::NewLine() {
  col_ = 1;
  if (row_ < rect_.Height()) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void ConsoleWindow::Write(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\r': col_ = 1; break;
      case '\n': {
        // LF keeps the column, as on a PC console.
        int col = col_;
        NewLine();
        col_ = col;
        break;
      }
      case '\b': col_ = std::max(col_ - 1, 1); break;
      case '\a': screen_.Bell(); break;
      default:
        // In a 10-column window the tenth character leaves col_ at 11; the eleventh first moves to
        // a new row and then lands in column 1.
        if (col_ > rect_.Width()) NewLine();
        screen_.WriteAt(rect_.top + row_ - 1, rect_.left + col_ - 1, std::string_view(&c, 1),
                        attr_);
        ++col_;
        break;
    }
  }
  PlaceCursor();
}

void ConsoleWindow::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void ConsoleWindow::Clear() {
  screen_.FillRect(rect_, ' ', attr_);
  row_ = 1;
  col_ = 1;
  PlaceCursor();
}

void ConsoleWindow::ClearToLineEnd() {
  int row = rect_.top + row_ - 1;
  // With a wrap pending, the limit keeps the start of the cleared range inside the window.
  int col = std::min(col_, rect_.Width());
  screen_.FillRect(Rect{rect_.left + col - 1, row, rect_.right, row}, ' ', attr_);
}

void ConsoleWindow::GotoXY(int col, int row) {
  col_ = std::clamp(col, 1, rect_.Width());
  row_ = std::clamp(row, 1, rect_.Height());
  PlaceCursor();
}

}  // namespace plat
