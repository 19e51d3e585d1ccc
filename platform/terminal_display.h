// The screen on a curses terminal (internal to the terminal back end).
#pragma once

#include "platform/screen.h"

namespace plat {

class CursesDisplay final : public Display {
 public:
  CursesDisplay(bool utf8, bool monochrome);

  void Present(const CellGrid& cells, const CursorState& cursor) override;
  void Bell() override;
  void SetMonochrome(bool on) override;

  // After SIGWINCH: takes the new size and draws everything again.
  void Resize();
  // After a child program had the terminal: draws everything again.
  void Repaint();
  // Gives the terminal its own cursor shape back (before a child, at exit).
  void ResetCursorShape();

  bool HasColour() const { return colour_; }
  // Smaller than 80 x 25: only the size message is shown.
  bool TooSmall() const;

 private:
  void SetupColours();
  void DrawCell(int row, int col, Cell cell);
  void DrawTooSmall();
  void PlaceCursor(const CursorState& cursor);

  CellGrid last_{};
  CursorState lastCursor_{};
  bool repaintAll_ = true;
  bool utf8_;
  bool monochrome_;
  bool colour_ = false;
  bool brightColours_ = false;  // 16 colours; else bold stands for bright
  int pairsPerBackground_ = 16;
  int shownVisibility_ = -1;
  int shownShape_ = -1;
};

}  // namespace plat
