/*
 * Checks that a popup window draws its frame, header and inside, confines writes to that inside,
 * and puts back the covered cells and the previous screen window when it closes. Closing happens
 * either through Close or at the end of the window's scope, and nested windows are closed
 * innermost first.
 */
#include "textui/popup_window.h"

#include "tests/textui/widget_fixture.h"

namespace tui {
namespace {

using PopupWindowTest = WidgetTest;

TEST_F(PopupWindowTest, ClosingGivesBackEveryCellItCovered) {
  FillPattern();
  plat::CellGrid before = screen.Cells();
  {
    PopupWindow window(screen, plat::Rect{20, 10, 52, 22}, " Personality EPROM ",
                       PopupStyle{0x1F, 0x02, 0x02, true, plat::FrameStyle::kSingle});
    window.Write(1, 2, "    00 08 10 18 20 28 30 38", 0x02);
    // Without this check the test would also pass if the window had drawn nothing.
    EXPECT_NE(screen.Cells(), before);
  }
  EXPECT_EQ(screen.Cells(), before);
}

TEST_F(PopupWindowTest, NestedWindowsRestoreInTurn) {
  FillPattern();
  plat::CellGrid before = screen.Cells();
  PopupWindow outer(screen, plat::Rect{5, 5, 75, 23}, " COLORS ");
  plat::CellGrid withOuter = screen.Cells();
  PopupWindow inner(screen, plat::Rect{30, 8, 60, 12}, " Inner ");
  inner.Close();
  // The inner window has to give back the outer window's cells, not the pattern beneath both.
  EXPECT_EQ(screen.Cells(), withOuter);
  outer.Close();
  EXPECT_EQ(screen.Cells(), before);
  outer.Close();  // a second close changes nothing
  EXPECT_EQ(screen.Cells(), before);
}

TEST_F(PopupWindowTest, DrawsFrameHeaderAndClearedInside) {
  FillPattern();
  PopupWindow window(screen, plat::Rect{20, 10, 40, 12}, " Directory ",
                     PopupStyle{0x1F, 0x1E, 0x17, true, plat::FrameStyle::kSingle});
  EXPECT_EQ(Row(10, 20, 21), "\xda\xc4\xc4\xc4\xc4 Directory \xc4\xc4\xc4\xc4\xbf");
  EXPECT_EQ(screen.At(10, 26).attr, 0x1E);
  EXPECT_EQ(Row(11, 20, 21), "\xb3" + std::string(19, ' ') + "\xb3");
  EXPECT_EQ(screen.At(11, 21).attr, 0x17);
  // The frame takes one cell on each side, which leaves columns 21 to 39 and the single row 11.
  EXPECT_EQ(window.Inner(), (plat::Rect{21, 11, 39, 11}));
}

TEST_F(PopupWindowTest, WritesAreRelativeToTheInsideAndClipped) {
  PopupWindow window(screen, plat::Rect{10, 5, 15, 8}, "");
  // Positions are row, then column, counted from 1 inside the frame. The inside is columns 11 to
  // 14, so only four letters fit.
  window.Write(1, 1, "abcdefgh", 0x1F);
  window.Write(3, 1, "outside", 0x1F);
  window.WriteChars(2, 3, "XY");
  // The literal is split because "a" to "d" are hex digits and would otherwise extend the \xb3
  // escape.
  EXPECT_EQ(Row(6, 10, 6), "\xb3" "abcd\xb3");
  EXPECT_EQ(Row(7, 10, 6), "\xb3  XY\xb3");
  EXPECT_EQ(Row(9, 10, 6), std::string(6, ' '));
}

TEST_F(PopupWindowTest, MakeCurrentSetsTheScreenWindowUntilClosed) {
  screen.SetWindow(plat::Rect{2, 20, 79, 24});
  PopupWindow window(screen, plat::Rect{10, 5, 20, 9}, "");
  window.MakeCurrent();
  EXPECT_EQ(screen.Window(), (plat::Rect{11, 6, 19, 8}));
  window.SetCursor(2, 7);
  EXPECT_EQ(screen.Cursor().row, 7);
  // Inside column 7 is screen column 11 + 7 - 1 = 17.
  EXPECT_EQ(screen.Cursor().col, 17);
  window.Close();
  EXPECT_EQ(screen.Window(), (plat::Rect{2, 20, 79, 24}));
}

TEST_F(PopupWindowTest, AWindowPastTheEdgeIsClipped) {
  FillPattern();
  plat::CellGrid before = screen.Cells();
  {
    PopupWindow window(screen, plat::Rect{70, 20, 90, 30}, " Edge ");
    EXPECT_EQ(window.Outer(), (plat::Rect{70, 20, 80, 25}));
  }
  EXPECT_EQ(screen.Cells(), before);
}

}  // namespace
}  // namespace tui
