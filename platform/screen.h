// The 80 x 25 text screen: cells of a code page 437 character and a PC text
// attribute (low nibble foreground, bits 4-6 background, bit 7 blink).
// Drawing only changes the cells; Flush shows them through the display back
// end (the terminal, or memory in tests). No write moves the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  constexpr bool operator==(const Cell&) const = default;
};

using CellGrid = std::array<Cell, kScreenRows * kScreenCols>;

// A rectangle of screen positions, 1-based and inclusive, as the screens
// name them: left column, top row, right column, bottom row.
struct Rect {
  int left = 1;
  int top = 1;
  int right = kScreenCols;
  int bottom = kScreenRows;

  constexpr int Width() const { return right - left + 1; }
  constexpr int Height() const { return bottom - top + 1; }
  constexpr bool Contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
  constexpr bool operator==(const Rect&) const = default;
};

inline constexpr Rect kFullScreen{};

enum class FrameStyle { kSingle, kDouble };

enum class CursorShape {
  kUnderline,  // the normal text cursor (overwrite)
  kBlock,      // the big cursor (insert mode)
  kHidden,
};

struct CursorState {
  int row = 1;
  int col = 1;
  CursorShape shape = CursorShape::kUnderline;
  bool visible = true;
  constexpr bool operator==(const CursorState&) const = default;
};

// Where the cells go on Flush. The terminal back end draws them with
// curses; the memory back end keeps them for tests.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Present(const CellGrid& cells, const CursorState& cursor) = 0;
  virtual void Bell() = 0;
  // Colour attributes are mapped to monochrome ones when this is on.
  virtual void SetMonochrome(bool on) = 0;
};

// A saved rectangle of cells, for windows that restore what they cover.
struct SavedRect {
  Rect rect;
  std::vector<Cell> cells;
};

class Screen {
 public:
  explicit Screen(Display& display);

  // --- Absolute writes (1-based row, column); text is clipped at the
  // screen edge and never wraps.
  // Characters with an attribute.
  void WriteAt(int row, int col, std::string_view text, uint8_t attr);
  // Characters only: the attributes already on screen stay.
  void WriteCharsAt(int row, int col, std::string_view text);
  // Attribute only, for count cells from (row, col).
  void WriteAttrAt(int row, int col, int count, uint8_t attr);
  void FillRect(const Rect& rect, uint8_t ch, uint8_t attr);
  // Moves the cells of rect up by lines rows (down when lines < 0), as the
  // BIOS scrolls a window; the rows left free become blanks in attr.
  void ScrollRect(const Rect& rect, int lines, uint8_t attr);

  // --- Window-relative writes: (row, col) counted from the current
  // window's top-left corner (1, 1); clipped at the window's edges.
  void SetWindow(const Rect& rect);
  const Rect& Window() const { return window_; }
  void WriteInWindow(int row, int col, std::string_view text, uint8_t attr);
  void WriteCharsInWindow(int row, int col, std::string_view text);
  void ClearWindow(uint8_t attr);

  // A frame on the rectangle's edge; a non-empty header is centred in the
  // top border in headerAttr. The inside is left alone.
  void DrawFrame(const Rect& rect, uint8_t frameAttr, uint8_t headerAttr,
                 std::string_view header, FrameStyle style = FrameStyle::kSingle);

  // --- Reading back.
  Cell At(int row, int col) const;
  // The characters of one row from col for count cells (to the end of the
  // row when count < 0).
  std::string TextAt(int row, int col = 1, int count = -1) const;
  const CellGrid& Cells() const { return cells_; }
  SavedRect Save(const Rect& rect) const;
  void Restore(const SavedRect& saved);

  // --- Cursor (absolute position).
  void SetCursor(int row, int col);
  void SetCursorShape(CursorShape shape);
  void ShowCursor();
  void HideCursor();
  const CursorState& Cursor() const { return cursor_; }

  // --- Output.
  void Flush();
  void Bell();
  void SetMonochrome(bool on);
  bool Monochrome() const { return monochrome_; }

 private:
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  void PutChar(int row, int col, uint8_t ch);

  Display& display_;
  CellGrid cells_{};
  Rect window_ = kFullScreen;
  CursorState cursor_{};
  bool monochrome_ = false;
};

// The attribute a colour attribute becomes on a monochrome screen: reverse
// video where the text is darker than its background, else bright or normal
// after the foreground's intensity; text as dark as its background stays
// hidden; blink is kept.
uint8_t MonochromeAttribute(uint8_t attr);

}  // namespace plat
