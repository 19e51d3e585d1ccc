/*
 * Opens a window in its constructor and undoes it in Close, which the destructor also calls.
 * Writes are shifted from inside coordinates to screen ones through inner_, and the screen passed
 * in must outlive the window.
 */
#include "textui/popup_window.h"

#include <algorithm>

namespace tui {
namespace {

plat::Rect ClipToScreen(const plat::Rect& rect) {
  return plat::Rect{std::max(rect.left, 1), std::max(rect.top, 1),
                    std::min(rect.right, plat::kScreenCols), std::min(rect.bottom, plat::kScreenRows)};
}

}  // namespace

// Members are initialised in declaration order, so outer_ is clipped before saved_ takes its
// cells, and both happen before the body paints over them.
PopupWindow::PopupWindow(plat::Screen& screen, const plat::Rect& rect, std::string_view header,
                         const PopupStyle& style)
    : screen_(screen),
      outer_(ClipToScreen(rect)),
      style_(style),
      saved_(screen.Save(outer_)),
      previousWindow_(screen.Window()) {
  inner_ = style_.framed ? plat::Rect{outer_.left + 1, outer_.top + 1, outer_.right - 1,
                                      outer_.bottom - 1}
                         : outer_;
  // A frame two cells wide leaves no inside, so inner_ falls back to the whole rectangle.
  if (inner_.Width() < 1 || inner_.Height() < 1) inner_ = outer_;
  screen_.FillRect(outer_, ' ', style_.fillAttr);
  SetHeader(header);
}

PopupWindow::~PopupWindow() { Close(); }

void PopupWindow::Close() {
  // A repeated Close would put the old cells back over newer output.
  if (!open_) return;
  screen_.Restore(saved_);
  screen_.SetWindow(previousWindow_);
  open_ = false;
}

void PopupWindow::SetHeader(std::string_view header) {
  if (style_.framed) {
    screen_.DrawFrame(outer_, style_.frameAttr, style_.headerAttr, header, style_.frame);
  }
}

void PopupWindow::Write(int row, int col, std::string_view text, uint8_t attr) {
  if (row < 1 || row > inner_.Height()) return;
  // Goes character by character so that both ends clip: "abcd" at col -1 shows "cd" in columns 1
  // and 2.
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c >= 1 && c <= inner_.Width()) {
      screen_.WriteAt(inner_.top + row - 1, inner_.left + c - 1, text.substr(i, 1), attr);
    }
  }
}

void PopupWindow::WriteChars(int row, int col, std::string_view text) {
  if (row < 1 || row > inner_.Height()) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c >= 1 && c <= inner_.Width()) {
      screen_.WriteCharsAt(inner_.top + row - 1, inner_.left + c - 1, text.substr(i, 1));
    }
  }
}

void PopupWindow::Clear() { screen_.FillRect(inner_, ' ', style_.fillAttr); }

void PopupWindow::SetCursor(int row, int col) {
  screen_.SetCursor(inner_.top + row - 1, inner_.left + col - 1);
}

void PopupWindow::MakeCurrent() { screen_.SetWindow(inner_); }

}  // namespace tui
