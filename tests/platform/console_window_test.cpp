/*
 * Writes to a ConsoleWindow on an in-memory display and reads the screen cells back. Window rows 1
 * to 5 are screen rows 20 to 24, and positions inside the window count from 1.
 */
#include "platform/console_window.h"

#include <gtest/gtest.h>

#include "platform/memory_backend.h"

namespace plat {
namespace {

class ConsoleWindowTest : public ::testing::Test {
 protected:
  // Keep this order: the screen is built on the display and the console on the screen.
  MemoryDisplay display;
  Screen screen{display};
  // The DEBUG window's inside: five rows of 78 columns.
  ConsoleWindow console{screen, Rect{2, 20, 79, 24}, 0x1F};

  std::string Row(int windowRow) { return screen.TextAt(19 + windowRow, 2, 78); }
  static std::string Padded(std::string text) {
    text.resize(78, ' ');
    return text;
  }
};

TEST_F(ConsoleWindowTest, LinesGoDownAndScrollAtTheBottom) {
  for (int i = 1; i <= 6; ++i) console.WriteLine("line " + std::to_string(i));
  EXPECT_EQ(Row(1), Padded("line 3"));
  EXPECT_EQ(Row(4), Padded("line 6"));
  EXPECT_EQ(Row(5), Padded(""));
  EXPECT_EQ(screen.At(24, 2).attr, 0x1F);
  EXPECT_EQ(screen.Cursor(), (CursorState{24, 2, CursorShape::kUnderline, true}));
}

TEST_F(ConsoleWindowTest, ScrollingStaysInsideTheWindow) {
  screen.WriteAt(19, 1, "frame", 0x1F);
  screen.WriteAt(25, 1, "border", 0x1F);
  for (int i = 0; i < 8; ++i) console.WriteLine("x");
  EXPECT_EQ(screen.TextAt(19, 1, 5), "frame");
  EXPECT_EQ(screen.TextAt(25, 1, 6), "border");
}

TEST_F(ConsoleWindowTest, LongTextWrapsButAFullLineLeavesNoBlankLine) {
  console.WriteLine(std::string(78, 'a'));
  console.WriteLine("next");
  EXPECT_EQ(Row(1), std::string(78, 'a'));
  EXPECT_EQ(Row(2), Padded("next"));
  console.Write(std::string(80, 'b'));
  EXPECT_EQ(Row(3), std::string(78, 'b'));
  EXPECT_EQ(Row(4), Padded("bb"));
}

TEST_F(ConsoleWindowTest, CarriageReturnBackspaceAndBell) {
  console.Write(">abc\b\bX\rY");
  // Two backspaces step back to b without erasing, X replaces it, and after the return Y replaces
  // the prompt.
  EXPECT_EQ(Row(1), Padded("YaXc"));
  EXPECT_EQ(console.WhereX(), 2);
  console.Write("\a");
  EXPECT_EQ(display.Bells(), 1);
}

TEST_F(ConsoleWindowTest, GotoClearToLineEndAndClear) {
  console.WriteLine("0123456789");
  console.GotoXY(4, 1);
  console.ClearToLineEnd();
  EXPECT_EQ(Row(1), Padded("012"));
  // A position outside is held at the window's edge: 200 becomes 78, 9 becomes 5.
  console.GotoXY(200, 9);
  EXPECT_EQ(console.WhereX(), 78);
  EXPECT_EQ(console.WhereY(), 5);
  console.Clear();
  EXPECT_EQ(Row(1), Padded(""));
  EXPECT_EQ(console.WhereY(), 1);
}

}  // namespace
}  // namespace plat
