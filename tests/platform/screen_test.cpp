/*
 * Checks text drawing on a Screen whose output goes to a display held in memory. Writes change the
 * screen's own cells, which the tests read back directly; the display sees them, together with the
 * cursor, when Flush is called. Positions count from 1 and are given as row, then column, while a
 * Rect lists left, top, right and bottom, both ends included. The later tests cover the text dumps
 * and the mapping of colours to monochrome.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/memory_backend.h"

namespace plat {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  // The display is declared before the screen because members are built in that order and the
  // screen is constructed from it.
  MemoryDisplay display;
  Screen screen{display};
};

TEST_F(ScreenTest, WritesLeaveTheCursorWhereItWas) {
  screen.SetCursor(20, 3);
  screen.WriteAt(1, 1, "abc", 0x1F);
  screen.WriteCharsAt(2, 5, "xyz");
  screen.SetWindow(Rect{2, 20, 79, 24});
  screen.WriteInWindow(1, 1, "in window", 0x1E);
  screen.DrawFrame(Rect{1, 1, 9, 6}, 0x1F, 0x70, " CPU ");
  EXPECT_EQ(screen.Cursor().row, 20);
  EXPECT_EQ(screen.Cursor().col, 3);
}

TEST_F(ScreenTest, CharacterOnlyWritesKeepTheAttributes) {
  screen.WriteAt(12, 15, ".....", 0x1B);
  screen.WriteCharsAt(12, 15, "HINZC");
  EXPECT_EQ(screen.TextAt(12, 15, 5), "HINZC");
  for (int col = 15; col < 20; ++col) EXPECT_EQ(screen.At(12, col).attr, 0x1B);
  screen.WriteAttrAt(12, 16, 2, 0x70);
  EXPECT_EQ(screen.At(12, 16), (Cell{'I', 0x70}));
  EXPECT_EQ(screen.At(12, 18).attr, 0x1B);
}

// Clipping works per character. From column 78 only abc fits in columns 78 to 80, and from column
// -1 the x and y fall on columns -1 and 0, so z lands in column 1.
TEST_F(ScreenTest, WritesAreClippedAtTheScreenEdge) {
  screen.WriteAt(25, 78, "abcdef", 0x07);
  screen.WriteAt(26, 1, "below", 0x07);
  screen.WriteAt(1, -1, "xyz", 0x07);
  EXPECT_EQ(screen.TextAt(25, 78), "abc");
  EXPECT_EQ(screen.TextAt(1, 1, 1), "z");
}

TEST_F(ScreenTest, WindowRelativeWritesCountFromTheWindowAndStayInIt) {
  screen.FillRect(kFullScreen, '.', 0x07);
  // The window covers columns 2 to 10 and rows 20 to 22, nine cells by three. The twelve
  // characters are therefore cut after 8, row 4 falls outside, and window column 8 is screen
  // column 9, which leaves room for x and y but not z.
  screen.SetWindow(Rect{2, 20, 10, 22});
  screen.WriteInWindow(1, 1, "0123456789AB", 0x1F);
  screen.WriteInWindow(4, 1, "outside", 0x1F);
  screen.WriteCharsInWindow(2, 8, "xyz");
  EXPECT_EQ(screen.TextAt(20, 1, 12), ".012345678..");
  EXPECT_EQ(screen.TextAt(21, 8, 5), ".xy..");
  EXPECT_EQ(screen.TextAt(23, 1, 8), "........");
  screen.ClearWindow(0x1F);
  EXPECT_EQ(screen.TextAt(22, 1, 11), ".         .");
}

// Header positions the debugger screen relies on.
TEST_F(ScreenTest, FrameHeadersAreCentredInTheTopBorder) {
  // The start column is left + (width - length) / 2, rounded down. For " CODE F2 " that is 34 +
  // (47 - 9) / 2 = 53, and for "CYCLES" 1 + (9 - 6) / 2 = 2.
  struct Case {
    Rect rect;
    const char* header;
    int col;
  };
  for (const Case& c : {Case{Rect{34, 1, 80, 12}, " CODE F2 ", 53},
                        Case{Rect{1, 19, 80, 25}, " DEBUG F1 ", 36},
                        Case{Rect{1, 13, 80, 18}, " MEMORY F3 ", 35},
                        Case{Rect{1, 7, 9, 9}, "CYCLES", 2},
                        Case{Rect{23, 1, 29, 10}, "~", 26}}) {
    screen.DrawFrame(c.rect, 0x1F, 0x70, c.header);
    std::string header = c.header;
    EXPECT_EQ(screen.TextAt(c.rect.top, c.col, static_cast<int>(header.size())), header);
    EXPECT_EQ(screen.At(c.rect.top, c.col).attr, 0x70) << header;
    EXPECT_EQ(screen.At(c.rect.top, c.col - 1).attr, 0x1F) << header;
  }
}

TEST_F(ScreenTest, FrameUsesBoxCharactersAndLeavesTheInside) {
  screen.FillRect(kFullScreen, 'x', 0x07);
  screen.DrawFrame(Rect{1, 1, 4, 3}, 0x1F, 0x1F, {});
  EXPECT_EQ(screen.TextAt(1, 1, 4), "\xda\xc4\xc4\xbf");
  EXPECT_EQ(screen.TextAt(2, 1, 4), "\xb3xx\xb3");
  EXPECT_EQ(screen.TextAt(3, 1, 4), "\xc0\xc4\xc4\xd9");
  screen.DrawFrame(Rect{1, 1, 4, 3}, 0x1F, 0x1F, {}, FrameStyle::kDouble);
  EXPECT_EQ(screen.TextAt(1, 1, 4), "\xc9\xcd\xcd\xbb");
}

TEST_F(ScreenTest, LongHeaderIsCutToTheBorder) {
  screen.DrawFrame(Rect{1, 1, 6, 3}, 0x1F, 0x70, "ABCDEFGH");
  // The literal is split because a hex escape takes every hex digit that follows, and A to D are
  // hex digits. Six columns less two corners leave room for four letters.
  EXPECT_EQ(screen.TextAt(1, 1, 6), "\xda" "ABCD\xbf");
}

TEST_F(ScreenTest, ScrollRectMovesOnlyTheRectangleAndBlanksTheFreedRows) {
  struct Case {
    int lines;
    std::vector<std::string> rows;  // rows 2..5, columns 2..4 after the scroll
  };
  // A positive count moves the rows up and a negative one down. A count equal to the height, 4,
  // blanks the whole rectangle, and 0 changes nothing.
  for (const Case& c : {Case{1, {"bbb", "ccc", "ddd", "   "}}, Case{-2, {"   ", "   ", "aaa", "bbb"}},
                        Case{4, {"   ", "   ", "   ", "   "}}, Case{0, {"aaa", "bbb", "ccc", "ddd"}}}) {
    for (int row = 1; row <= 6; ++row) {
      // Each row is filled with one letter: row 2 gets a, row 5 gets d, and row 1 gets the
      // character before a, a backquote. The text is one column wider than the rectangle on both
      // sides, so a stray move would show.
      screen.WriteAt(row, 1, std::string(5, static_cast<char>('a' + row - 2)), 0x07);
    }
    screen.ScrollRect(Rect{2, 2, 4, 5}, c.lines, 0x1E);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.TextAt(2 + i, 2, 3), c.rows[i]) << c.lines << " row " << 2 + i;
    // Outside the rectangle nothing moved.
    EXPECT_EQ(screen.TextAt(1, 1, 5), std::string(5, '`')) << c.lines;
    EXPECT_EQ(screen.TextAt(3, 1, 1), "b") << c.lines;
    EXPECT_EQ(screen.TextAt(3, 5, 1), "b") << c.lines;
    EXPECT_EQ(screen.TextAt(6, 1, 5), "eeeee") << c.lines;
  }
  EXPECT_EQ(screen.At(5, 2).attr, 0x07);  // the last case moved nothing
  screen.ScrollRect(Rect{2, 2, 4, 5}, 1, 0x1E);
  EXPECT_EQ(screen.At(5, 2).attr, 0x1E);
  EXPECT_EQ(screen.At(4, 2).attr, 0x07);
}

TEST_F(ScreenTest, SaveAndRestoreGiveBackCharactersAndAttributes) {
  screen.WriteAt(5, 10, "keep me", 0x4F);
  SavedRect saved = screen.Save(Rect{8, 4, 20, 6});
  screen.FillRect(Rect{8, 4, 20, 6}, ' ', 0x70);
  screen.Restore(saved);
  EXPECT_EQ(screen.TextAt(5, 10, 7), "keep me");
  EXPECT_EQ(screen.At(5, 10).attr, 0x4F);
  EXPECT_EQ(screen.At(4, 8), Cell{});
}

TEST_F(ScreenTest, FlushShowsCellsAndCursor) {
  screen.WriteAt(1, 1, "Z", 0x1F);
  screen.SetCursor(3, 4);
  screen.HideCursor();
  EXPECT_EQ(display.Presents(), 0);
  screen.Flush();
  EXPECT_EQ(display.Presents(), 1);
  EXPECT_EQ(display.Shown()[0], (Cell{'Z', 0x1F}));
  // Hiding the cursor keeps its position and shape; only the last field, visibility, changes.
  EXPECT_EQ(display.ShownCursor(), (CursorState{3, 4, CursorShape::kUnderline, false}));
  // The bell reaches the display at once, without another Flush.
  screen.Bell();
  EXPECT_EQ(display.Bells(), 1);
}

TEST_F(ScreenTest, DumpsShowTextAsUnicodeAndAttributesAsHex) {
  screen.WriteAt(1, 1, "\x18\xdb" "A", 0x1F);
  // Code page 437 shows 0x18 as an up arrow and 0xDB as a full block, each three bytes long in
  // UTF-8.
  EXPECT_EQ(DumpText(screen.Cells(), Rect{1, 1, 3, 1}), "\xe2\x86\x91\xe2\x96\x88" "A\n");
  EXPECT_EQ(DumpAttrs(screen.Cells(), Rect{1, 1, 4, 1}), "1F 1F 1F 07\n");
}

TEST(MonochromeAttribute, KeepsTextReadable) {
  struct Case {
    uint8_t colour;
    uint8_t mono;
  };
  // In these cases equal foreground and background become 0x00, and black on a colour becomes
  // reverse video, 0x70. The others become 0x07 plus the bright bit 0x08 and the blink bit 0x80 if
  // they were set: 0x9B gives 0x07 + 0x08 + 0x80 = 0x8F.
  for (const Case& c : {Case{0x1F, 0x0F}, Case{0x1E, 0x0F}, Case{0x1B, 0x0F}, Case{0x12, 0x07},
                        Case{0x02, 0x07}, Case{0x70, 0x70}, Case{0x30, 0x70}, Case{0x4F, 0x0F},
                        Case{0x9B, 0x8F}, Case{0x11, 0x00}, Case{0x07, 0x07}}) {
    EXPECT_EQ(MonochromeAttribute(c.colour), c.mono) << std::hex << int(c.colour);
  }
}

}  // namespace
}  // namespace plat
