/*
 * Keeps a grid of character and attribute cells in memory; drawing changes only the grid, and
 * Flush hands all of it to the display together with the cursor. Rows and columns count from 1,
 * and rectangles include both edges. Drawing outside the screen is dropped silently, while the
 * window calls clip to window_ as well and count from its top left corner. Bell and SetMonochrome
 * reach the display without waiting for a Flush.
 */
#include "platform/screen.h"

#include <algorithm>

namespace plat {
namespace {

struct FrameChars {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// CP437 box characters.
constexpr FrameChars kSingleFrame{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars kDoubleFrame{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

// Row by row: (1, 1) is cell 0 and (2, 1) is cell kScreenCols. Nothing is checked here, so callers
// test with OnScreen or clip first.
constexpr int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }

constexpr bool OnScreen(int row, int col) {
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

// A rectangle wholly off the screen comes back with an edge pair reversed, so loops from edge to
// edge do not run.
Rect ClipToScreen(const Rect& rect) {
  return Rect{std::max(rect.left, 1), std::max(rect.top, 1),
              std::min(rect.right, kScreenCols), std::min(rect.bottom, kScreenRows)};
}

}  // namespace

Screen::Screen(Display& display) : display_(display) {}

void Screen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (OnScreen(row, col)) cells_[Index(row, col)] = Cell{ch, attr};
}

void Screen::PutChar(int row, int col, uint8_t ch) {
  if (OnScreen(row, col)) cells_[Index(row, col)].ch = ch;
}

void Screen::WriteAt(int row, int col, std::string_view text, uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
  }
}

void Screen::WriteCharsAt(int row, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    PutChar(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]));
  }
}

void Screen::WriteAttrAt(int row, int col, int count, uint8_t attr) {
  for (int i = 0; i < count; ++i) {
    if (OnScreen(row, col + i)) cells_[Index(row, col + i)].attr = attr;
  }
}

void Screen::FillRect(const Rect& rect, uint8_t ch, uint8_t attr) {
  Rect clipped = ClipToScreen(rect);
  for (int row = clipped.top; row <= clipped.bottom; ++row) {
    for (int col = clipped.left; col <= clipped.right; ++col) {
      cells_[Index(row, col)] = Cell{ch, attr};
    }
  }
}

// Positive `lines` moves the content up, negative moves it down, and `attr` colours the rows left
// blank. For rows 5 to 10 and 2 lines, rows 7 to 10 land on 5 to 8 and rows 9 and 10 are blanked;
// with -2, rows 5 to 8 land on 7 to 10 and rows 5 and 6 are blanked.
void Screen::ScrollRect(const Rect& rect, int lines, uint8_t attr) {
  Rect clipped = ClipToScreen(rect);
  const int height = clipped.Height();
  if (clipped.Width() <= 0 || height <= 0 || lines == 0) return;
  // A shift by the full height or more leaves no old row to keep.
  if (lines >= height || -lines >= height) {
    FillRect(clipped, ' ', attr);
    return;
  }
  auto copyRow = [&](int from, int to) {
    std::copy_n(&cells_[Index(from, clipped.left)], clipped.Width(), &cells_[Index(to, clipped.left)]);
  };
  if (lines > 0) {
    // Going down from the top reads each source row before it is overwritten; the other direction
    // has to start at the bottom for the same reason.
    for (int row = clipped.top; row + lines <= clipped.bottom; ++row) copyRow(row + lines, row);
    FillRect(Rect{clipped.left, clipped.bottom - lines + 1, clipped.right, clipped.bottom}, ' ', attr);
  } else {
    for (int row = clipped.bottom; row + lines >= clipped.top; --row) copyRow(row + lines, row);
    FillRect(Rect{clipped.left, clipped.top, clipped.right, clipped.top - lines - 1}, ' ', attr);
  }
}

void Screen::SetWindow(const Rect& rect) {
  Rect clipped = ClipToScreen(rect);
  // A rectangle with no part on the screen leaves the previous window in force.
  if (clipped.Width() > 0 && clipped.Height() > 0) window_ = clipped;
}

// Text is cut at the window's sides, not wrapped or shifted: "ABCD" at column -1 shows "CD" in
// columns 1 and 2.
void Screen::WriteInWindow(int row, int col, std::string_view text, uint8_t attr) {
  if (row < 1 || row > window_.Height()) return;
  int absRow = window_.top + row - 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c >= 1 && c <= window_.Width()) {
      Put(absRow, window_.left + c - 1, static_cast<uint8_t>(text[i]), attr);
    }
  }
}

void Screen::WriteCharsInWindow(int row, int col, std::string_view text) {
  if (row < 1 || row > window_.Height()) return;
  int absRow = window_.top + row - 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c >= 1 && c <= window_.Width()) {
      PutChar(absRow, window_.left + c - 1, static_cast<uint8_t>(text[i]));
    }
  }
}

void Screen::ClearWindow(uint8_t attr) { FillRect(window_, ' ', attr); }

void Screen::DrawFrame(const Rect& rect, uint8_t frameAttr, uint8_t headerAttr,
                       std::string_view header, FrameStyle style) {
  // The corners need two rows and two columns. The interior is left as it was.
  if (rect.Width() < 2 || rect.Height() < 2) return;
  const FrameChars& f = style == FrameStyle::kDouble ? kDoubleFrame : kSingleFrame;
  for (int col = rect.left + 1; col < rect.right; ++col) {
    Put(rect.top, col, f.horizontal, frameAttr);
    Put(rect.bottom, col, f.horizontal, frameAttr);
  }
  for (int row = rect.top + 1; row < rect.bottom; ++row) {
    Put(row, rect.left, f.vertical, frameAttr);
    Put(row, rect.right, f.vertical, frameAttr);
  }
  Put(rect.top, rect.left, f.topLeft, frameAttr);
  Put(rect.top, rect.right, f.topRight, frameAttr);
  Put(rect.bottom, rect.left, f.bottomLeft, frameAttr);
  Put(rect.bottom, rect.right, f.bottomRight, frameAttr);
  if (header.empty()) return;
  // The header sits between the corners; one too long is cut to fit.
  int room = rect.Width() - 2;
  if (room <= 0) return;
  std::string_view shown = header.substr(0, static_cast<std::size_t>(room));
  // An odd spare column goes to the right: in a frame 20 wide with its left edge at 1, a header of
  // 5 starts at 1 + 15 / 2 = 8 and ends at 12.
  int start = rect.left + (rect.Width() - static_cast<int>(shown.size())) / 2;
  WriteAt(rect.top, std::max(start, rect.left + 1), shown, headerAttr);
}

Cell Screen::At(int row, int col) const {
  return OnScreen(row, col) ? cells_[Index(row, col)] : Cell{};
}

std::string Screen::TextAt(int row, int col, int count) const {
  std::string text;
  if (row < 1 || row > kScreenRows) return text;
  // A negative count reads to the right edge. Columns before the first are skipped without
  // padding, so column 0 with count 3 returns columns 1 and 2.
  int last = count < 0 ? kScreenCols : std::min(kScreenCols, col + count - 1);
  for (int c = std::max(col, 1); c <= last; ++c) {
    text += static_cast<char>(cells_[Index(row, c)].ch);
  }
  return text;
}

// The clipped rectangle is stored with the cells, so that Restore can walk them in the same row by
// row order.
SavedRect Screen::Save(const Rect& rect) const {
  SavedRect saved{ClipToScreen(rect), {}};
  for (int row = saved.rect.top; row <= saved.rect.bottom; ++row) {
    for (int col = saved.rect.left; col <= saved.rect.right; ++col) {
      saved.cells.push_back(cells_[Index(row, col)]);
    }
  }
  return saved;
}

// The rectangle is not clipped again, so it must lie on the screen, as one from Save does. The
// size test covers only a cell list that is too short.
void Screen::Restore(const SavedRect& saved) {
  std::size_t i = 0;
  for (int row = saved.rect.top; row <= saved.rect.bottom; ++row) {
    for (int col = saved.rect.left; col <= saved.rect.right; ++col) {
      if (i < saved.cells.size()) cells_[Index(row, col)] = saved.cells[i++];
    }
  }
}

void Screen::SetCursor(int row, int col) {
  // Unlike drawing, a position off the screen is moved to the nearest edge.
  cursor_.row = std::clamp(row, 1, kScreenRows);
  cursor_.col = std::clamp(col, 1, kScreenCols);
}

void Screen::SetCursorShape(CursorShape shape) { cursor_.shape = shape; }
void Screen::ShowCursor() { cursor_.visible = true; }
void Screen::HideCursor() { cursor_.visible = false; }

void Screen::Flush() { display_.Present(cells_, cursor_); }
void Screen::Bell() { display_.Bell(); }

void Screen::SetMonochrome(bool on) {
  monochrome_ = on;
  display_.SetMonochrome(on);
}

// Reduces a colour attribute to normal (0x07), bright (0x0F), reverse (0x70) or blank, keeping the
// blink bit. 0x1F has lightness 13 on 1 and gives 0x0F; 0x30 has 0 on 5 and gives 0x70; 0xB0 is
// the same with blink and gives 0xF0.
uint8_t MonochromeAttribute(uint8_t attr) {
  // How light each PC colour looks; text lighter than its background reads
  // as normal text, text darker than it as reverse video.
  static constexpr uint8_t kLightness[16] = {0, 1, 4, 5, 2, 3, 6, 9, 7, 8, 10, 11, 10, 11, 12, 13};
  uint8_t blink = attr & 0x80;
  uint8_t fg = attr & 0x0F;
  uint8_t bg = (attr >> 4) & 0x07;
  // Backgrounds are colours 0 to 7, whose lightness values differ from each other and from those
  // of 8 to 15, so equality means the same colour twice. Changing the table must keep this, or
  // readable text would vanish.
  if (kLightness[fg] == kLightness[bg]) return blink;  // invisible stays invisible
  if (kLightness[bg] > kLightness[fg]) return blink | 0x70;
  return blink | ((fg & 0x08) ? 0x0F : 0x07);
}

}  // namespace plat
