// Teletype-style output into a window of the screen, the way command
// output scrolls through the DEBUG window or a shell message appears: a
// text attribute, a cursor that advances, line wrap and scrolling. Unlike
// the direct writes of Screen, this moves the screen's cursor.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace plat {

class ConsoleWindow {
 public:
  // Starts with the cursor at the window's top-left corner.
  explicit ConsoleWindow(Screen& screen, const Rect& rect = kFullScreen,
                         uint8_t attr = 0x07);

  void SetRect(const Rect& rect);  // also homes the cursor
  const Rect& GetRect() const { return rect_; }
  void SetAttr(uint8_t attr) { attr_ = attr; }
  uint8_t Attr() const { return attr_; }

  // Writes text at the cursor: CR returns to column 1, LF goes down a row
  // (scrolling at the bottom), BS steps back, BEL rings the bell; other
  // bytes are characters and wrap at the right edge.
  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text, then CR LF

  void Clear();               // the whole window in the text attribute
  void ClearToLineEnd();      // from the cursor to the window's right edge
  void ScrollUp();            // one row; the bottom row becomes blank
  void GotoXY(int col, int row);  // window-relative, 1-based, clamped
  int WhereX() const { return col_ > rect_.Width() ? rect_.Width() : col_; }
  int WhereY() const { return row_; }
  // The column the next character goes to: Width() + 1 while the wrap after
  // a full row waits for that character.
  int NextColumn() const { return col_; }
  // Puts the screen's cursor back at the window's cursor (after something
  // else on the screen moved it).
  void PlaceCursor();

 private:
  void NewLine();

  Screen& screen_;
  Rect rect_;
  uint8_t attr_;
  int row_ = 1;
  int col_ = 1;
};

}  // namespace plat
