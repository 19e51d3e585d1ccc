// Cursor movement at the window edges, at the text ends and by words.
#include "tests/editor/editor_fixture.h"

namespace tarn::testing {
namespace {

using Movement = EditorTest;

// The first window has 22 text rows (rows 3..24).
constexpr int kRows = 22;

// The cursor may stand beyond the text, up to column 200, so 250 presses stop there. End goes to
// one past the last character, column 4 for abc.
TEST_F(Movement, ColumnStaysWithin1And200) {
  Load({"abc"});
  Press(keys::kLeft);
  EXPECT_EQ(W().cursorCol, 1);
  Repeat(keys::kRight, 250);
  EXPECT_EQ(W().cursorCol, 200);
  Press(keys::kEnd);
  EXPECT_EQ(W().cursorCol, 4);
  Press(keys::kHome);
  EXPECT_EQ(W().cursorCol, 1);
}

// One past the last character would be column 201, which does not exist.
TEST_F(Movement, EndOnA200CharacterLineStaysOnColumn200) {
  Load({std::string(200, 'x')});
  Press(keys::kEnd);
  EXPECT_EQ(W().cursorCol, 200);
}

TEST_F(Movement, UpAndDownStopAtTheTextEnds) {
  LoadNumbered(3);
  Press(keys::kUp);
  EXPECT_EQ(W().cursorRow, 1);
  EXPECT_EQ(CurrentText(), "line 1");
  Repeat(keys::kDown, 5);
  EXPECT_EQ(CurrentText(), "line 3");
  EXPECT_EQ(W().cursorRow, 3);
  EXPECT_EQ(W().lineNumber, 3);
}

TEST_F(Movement, DownFromTheLastRowScrollsTheViewOneLine) {
  LoadNumbered(40);
  Repeat(keys::kDown, kRows);  // onto line 23, one past the last row
  EXPECT_EQ(W().cursorRow, kRows);
  EXPECT_EQ(CurrentText(), "line 23");
  EXPECT_EQ(Row(3), "line 2");
  EXPECT_EQ(Row(24), "line 23");
  Repeat(keys::kUp, kRows - 1);
  EXPECT_EQ(W().cursorRow, 1);
  Press(keys::kUp);
  EXPECT_EQ(W().cursorRow, 1);
  EXPECT_EQ(Row(3), "line 1");
  EXPECT_EQ(W().lineNumber, 1);
}

TEST_F(Movement, ScrollKeysMoveTheViewAndKeepTheCursorLine) {
  LoadNumbered(40);
  Press(keys::Ctrl('W'));  // no line above the top: nothing
  EXPECT_EQ(Row(3), "line 1");
  Press(keys::Ctrl('Z'));  // cursor on the first row moves down with the view
  EXPECT_EQ(Row(3), "line 2");
  EXPECT_EQ(CurrentText(), "line 2");
  EXPECT_EQ(W().cursorRow, 1);
  Press(keys::kDown);
  Press(keys::Ctrl('Z'));  // the cursor keeps its line, one row higher
  EXPECT_EQ(CurrentText(), "line 3");
  EXPECT_EQ(W().cursorRow, 1);
  Press(keys::Ctrl('W'));
  EXPECT_EQ(Row(3), "line 2");
  EXPECT_EQ(W().cursorRow, 2);
  EXPECT_EQ(CurrentText(), "line 3");
}

TEST_F(Movement, PageDownAndUp) {
  LoadNumbered(100);
  Press(keys::kPgDn);
  EXPECT_EQ(Row(3), "line 22");
  EXPECT_EQ(CurrentText(), "line 22");
  EXPECT_EQ(W().lineNumber, 22);
  Press(keys::kPgUp);
  EXPECT_EQ(Row(3), "line 1");
  EXPECT_EQ(CurrentText(), "line 1");
  // Near the end the view stops with the last line on the first row.
  Repeat(keys::kPgDn, 10);
  EXPECT_EQ(Row(3), "line 100");
  EXPECT_EQ(CurrentText(), "line 100");
  EXPECT_EQ(W().lineNumber, 100);
}

TEST_F(Movement, PageUpNearTheTopMovesTheCursorAlone) {
  LoadNumbered(100);
  Repeat(keys::kDown, 5);
  Press(keys::kPgUp);
  EXPECT_EQ(CurrentText(), "line 1");
  EXPECT_EQ(W().cursorRow, 1);
}

TEST_F(Movement, TextEndsAndWindowEdges) {
  LoadNumbered(100);
  Press(keys::kCtrlPgDn);
  EXPECT_EQ(CurrentText(), "line 100");
  EXPECT_EQ(W().cursorCol, 9);
  // The last line sits on the bottom row, so the top row shows 100 - 21 = 79, the line Ctrl-Home
  // reaches next.
  EXPECT_EQ(W().cursorRow, kRows);
  EXPECT_EQ(W().lineNumber, 100);
  Press(keys::kCtrlHome);
  EXPECT_EQ(CurrentText(), "line 79");
  Press(keys::kCtrlEnd);
  EXPECT_EQ(CurrentText(), "line 100");
  Press({keys::Ctrl('Q'), Key::Char('r')});
  EXPECT_EQ(CurrentText(), "line 1");
  EXPECT_EQ(W().cursorCol, 1);
  Press({keys::Ctrl('Q'), Key::Char('x')});  // short text: the last line
  EXPECT_EQ(CurrentText(), "line 22");
}

TEST_F(Movement, WindowBottomStopsAtTheLastLine) {
  LoadNumbered(5);
  Press(keys::kCtrlEnd);
  EXPECT_EQ(CurrentText(), "line 5");
  EXPECT_EQ(W().cursorRow, 5);
}

struct WordCase {
  const char* what;
  std::vector<std::string> lines;
  int line;  // 0-based start line
  int col;
  bool right;
  // Counted from 0 like line, while the window's lineNumber counts from 1; the test adds the 1.
  int endLine;
  int endCol;
};

void PrintTo(const WordCase& c, std::ostream* out) { *out << c.what; }

class WordMoves : public EditorTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordMoves, LandWhereTheWordRuleSays) {
  const WordCase& c = GetParam();
  Load(c.lines);
  Repeat(keys::kDown, c.line);
  // Set directly, so that a case can start in any column, such as 150 on a line of two characters.
  W().cursorCol = c.col;
  Press(c.right ? keys::kCtrlRight : keys::kCtrlLeft);
  EXPECT_EQ(W().lineNumber, c.endLine + 1);
  EXPECT_EQ(W().cursorCol, c.endCol);
}

// '#', '$', ',' and blanks separate words. In LDA  #$10,X the move from column 1 passes LDA, two
// blanks, '#' and '$' and lands on the 1 in column 8. Going right, the end of the line is a stop
// of its own, and only trailing separators lead on to the next line.
INSTANTIATE_TEST_SUITE_P(
    Rules, WordMoves,
    ::testing::Values(
        WordCase{"right: over the word and the separators", {"LDA  #$10,X"}, 0, 1, true, 0, 8},
        WordCase{"right: from a separator to the next word", {"LDA  #$10,X"}, 0, 4, true, 0, 8},
        WordCase{"right: last word goes to the line end", {"LDA  X", "NEXT"}, 0, 6, true, 0, 7},
        WordCase{"right: trailing separators go to the next line", {"LDA  ", "NEXT"}, 0, 4, true, 1, 1},
        WordCase{"right: on the last line at its end, nothing", {"LDA"}, 0, 3, true, 0, 3},
        WordCase{"right: ';' and '@' are word characters", {"A;B@C D"}, 0, 1, true, 0, 7},
        WordCase{"left: inside a word to its start", {"LDA  COUNT"}, 0, 9, false, 0, 6},
        WordCase{"left: at a word start to the previous word", {"LDA  COUNT"}, 0, 6, false, 0, 1},
        WordCase{"left: over separators to the word before", {"LDA  #$10"}, 0, 7, false, 0, 1},
        WordCase{"left: at column 1 to the end of the line above", {"LDA X", "STA"}, 1, 1, false, 0, 6},
        WordCase{"left: at column 1 of the first line, nothing", {"LDA"}, 0, 1, false, 0, 1},
        WordCase{"left: beyond the line's capacity starts from it", {"AB"}, 0, 150, false, 0, 1}));

// A sign makes the answer relative to the current line: +5 from 10 gives 15, and -5 from 40 gives
// 35. Even -0 counts as signed and stays put. A bad answer moves nothing, and a number too large
// stops at the last line.
TEST_F(Movement, GoToLineTakesSignedAnswers) {
  LoadNumbered(40);
  Repeat(keys::kDown, 9);  // line 10
  Run({keys::Ctrl('J'), keys::Ctrl('L'), Key::Char('+'), Key::Char('5'), keys::kEnter});
  EXPECT_TRUE(Showed(" Go to Line number 10"));
  EXPECT_EQ(CurrentText(), "line 15");
  EXPECT_EQ(W().cursorRow, 1);
  EXPECT_EQ(W().lineNumber, 15);
  // The bytes are ^J and ^L. The literal is split because a, b and c are hex digits and would
  // otherwise be read as part of the \x0C escape; the digits of 999 below need the same split.
  RunText("\x0A\x0C" "abc\r");
  EXPECT_TRUE(Showed(" Invalid integer - Press <Esc> to continue"));
  EXPECT_EQ(CurrentText(), "line 15");
  RunText("\x0A\x0C" "999\r");
  EXPECT_EQ(CurrentText(), "line 40");
  RunText("\x0A\x0C" "-5\r");
  EXPECT_EQ(CurrentText(), "line 35");
  RunText("\x0A\x0C" "-0\r");
  EXPECT_EQ(CurrentText(), "line 35");
}

TEST_F(Movement, GoToLineRightAfterAJumpCountsFromTheTrueLine) {
  LoadNumbered(40);
  Press(keys::kCtrlPgDn);
  Press(keys::kCtrlPgUp);
  // Back to line 40 and the prompt at once: no background work between.
  keyboard.Feed(keys::Ctrl('Q'));
  keyboard.Feed(keys::Ctrl('P'));
  keyboard.Feed(keys::Ctrl('J'));
  keyboard.Feed(keys::Ctrl('L'));
  RunText("-5\r");
  EXPECT_EQ(CurrentText(), "line 35");
}

TEST_F(Movement, GoToColumnAcceptsOnly1To200) {
  Load({"x"});
  RunText("\x0A\x03" "150\r");
  EXPECT_EQ(W().cursorCol, 150);
  // An answer out of range is dropped, not cut to 200, so the cursor keeps column 150.
  RunText("\x0A\x03" "201\r");
  EXPECT_EQ(W().cursorCol, 150);
}

TEST_F(Movement, PreviousPositionIsWhereTheLastMoveStarted) {
  LoadNumbered(50);
  Repeat(keys::kDown, 3);
  Press(keys::kEnd);
  Press({keys::Ctrl('Q'), keys::Ctrl('C')});  // to the last line
  Press({keys::Ctrl('Q'), keys::Ctrl('P')});
  EXPECT_EQ(CurrentText(), "line 4");
  EXPECT_EQ(W().cursorCol, 7);
}

TEST_F(Movement, HorizontalScrollFollowsTheCursor) {
  Load({std::string(120, 'a') + "END"});
  Repeat(keys::kRight, 120);  // column 121
  // 80 columns are visible, so with column 121 at the right edge the left one is 121 - 79 = 42.
  EXPECT_EQ(W().leftCol, 42);
  EXPECT_EQ(screen.Cursor().col, 80);
  // The last four screen columns show text columns 118 to 121, ending in the E of END.
  EXPECT_EQ(Row(3).substr(76), "aaaE");
  Press(keys::kHome);
  EXPECT_EQ(W().leftCol, 1);
}

}  // namespace
}  // namespace tarn::testing
