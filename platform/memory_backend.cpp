/*
 * Keeps presented screens and queued keys in memory, and turns cell grids into text that can be
 * compared. Both dumps walk a rectangle row by row and end each row with a newline.
 */
#include "platform/memory_backend.h"

#include <cstdio>

#include "platform/cp437.h"

namespace plat {

void MemoryDisplay::Present(const CellGrid& cells, const CursorState& cursor) {
  shown_ = cells;
  cursor_ = cursor;
  ++presents_;
}

std::string DumpText(const CellGrid& cells, const Rect& rect) {
  std::string out;
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int col = rect.left; col <= rect.right; ++col) {
      // Rows and columns count from 1 and both edges of rect are included, while the grid index
      // counts from 0: row 2, column 3 is cell kScreenCols + 2.
      uint8_t ch = cells[(row - 1) * kScreenCols + (col - 1)].ch;
      if (ch >= 32 && ch < 127) {
        out += static_cast<char>(ch);
      } else {
        AppendUtf8(out, Cp437ToUnicode(ch));
      }
    }
    out += '\n';
  }
  return out;
}

std::string DumpText(const CellGrid& cells) { return DumpText(cells, kFullScreen); }

std::string DumpAttrs(const CellGrid& cells, const Rect& rect) {
  std::string out;
  char hex[4];
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int col = rect.left; col <= rect.right; ++col) {
      std::snprintf(hex, sizeof hex, "%02X", cells[(row - 1) * kScreenCols + (col - 1)].attr);
      if (col > rect.left) out += ' ';
      out += hex;
    }
    out += '\n';
  }
  return out;
}

// Never blocks: the counter lets a caller tell the made-up Esc from a queued one.
Key MemoryKeyboard::ReadKey() {
  if (queue_.empty()) {
    ++readsPastEnd_;
    return keys::kEsc;
  }
  Key key = queue_.front();
  queue_.pop_front();
  return key;
}

void MemoryKeyboard::Feed(std::initializer_list<Key> keys) {
  for (Key key : keys) queue_.push_back(key);
}

void MemoryKeyboard::FeedText(std::string_view text) {
  // The cast keeps bytes from 128 up as single character codes; no UTF-8 decoding happens here.
  for (char c : text) queue_.push_back(Key::Char(static_cast<uint8_t>(c)));
}

}  // namespace plat
