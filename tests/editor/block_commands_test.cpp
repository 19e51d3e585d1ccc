/*
 * Drives the block and marker commands with the same key sequences a user types, then compares the
 * text, the two block ends, the numbered markers and the modified flags. The block ends and
 * markers belong to the editor, not to a window, which lets a block marked in one window be copied
 * or moved into another. A test loads its text, sets the marks through the helpers, puts the
 * cursor at the target and only then gives the command, because setting a mark moves the cursor
 * too. Lines and columns count from 1, and BlockEnd is the column just past the last character of
 * the block.
 */
#include "commands_fixture.h"

namespace tarn::testing {
namespace {

class BlockTest : public CommandsTest {
 protected:
  // Both keys are fed before any is handled, so the second is already waiting when the command
  // prefix asks for it.
  void MarkBegin(int line, int col) {
    GoTo(line, col);
    Keys({Ctrl('K'), Ctrl('B')});
  }
  void MarkEnd(int line, int col) {
    GoTo(line, col);
    Keys({Ctrl('K'), Ctrl('K')});
  }
  // The end has to come second: an end set before the begin in the text unsets the begin. The
  // cursor is left at l2, c2.
  void Mark(int l1, int c1, int l2, int c2) {
    MarkBegin(l1, c1);
    MarkEnd(l2, c2);
  }
  // Keeps n to a single digit, 0 to 9, since it is typed as one key. Setting a marker again at the
  // place it already has clears it.
  void SetMarker(int n, int line, int col) {
    GoTo(line, col);
    Keys({Ctrl('K'), Key::Char(static_cast<uint8_t>('0' + n))});
  }
  // Returns a copy, so call it again after each edit to see where the marker went.
  TextPosition Marker(int n) { return E().TextMarkers[static_cast<std::size_t>(n)]; }
};

TEST_F(BlockTest, MarkingTheEndBeforeTheBeginHidesTheBlockAndClearsTheBegin) {
  Load({"ONE", "TWO", "THREE"});
  Mark(1, 2, 2, 3);
  EXPECT_TRUE(E().BlockExists());
  MarkBegin(3, 1);
  MarkEnd(2, 1);
  EXPECT_FALSE(E().BlockExists());
  EXPECT_EQ(E().BlockBegin.line, nullptr);
}

TEST_F(BlockTest, AnEndBeyondTheLineIsTakenJustPastItsText) {
  Load({"AB", "CD"});
  Mark(1, 1, 1, 30);
  // "AB" has two characters, so column 30 becomes 3.
  EXPECT_EQ(E().BlockEnd.col, 3);
}

TEST_F(BlockTest, HideAndShow) {
  Load({"ABCDEF"});
  Mark(1, 2, 1, 4);
  Keys({Ctrl('K'), Ctrl('H')});
  EXPECT_FALSE(E().BlockExists());
  // The second press brings back the same block without new marks, so hiding must leave both ends
  // stored.
  Keys({Ctrl('K'), Ctrl('H')});
  EXPECT_TRUE(E().BlockExists());
}

TEST_F(BlockTest, MarkWord) {
  struct Case {
    const char* line;
    int col;
    // Columns start at 1, which leaves 0 free to mean that no block is expected.
    int begin;  // 0: no block
    int end;
  };
  // In "LDA TABLE,X" the word TABLE fills columns 5 to 9, giving 5 and 10. The blank at column 4
  // picks the word after it, and column 40, past the text, picks the last word, X at 11. A line of
  // blanks and commas has no word to mark.
  const Case cases[] = {
      {"LDA TABLE,X", 6, 5, 10}, {"LDA TABLE,X", 5, 5, 10}, {"LDA TABLE,X", 4, 5, 10},
      {"LDA TABLE,X", 40, 11, 12}, {"  ,,", 1, 0, 0},
  };
  for (const Case& c : cases) {
    Load({c.line});
    GoTo(1, c.col);
    Keys({Ctrl('K'), Ctrl('T')});
    if (c.begin == 0) {
      EXPECT_FALSE(E().BlockExists()) << c.line << " " << c.col;
      continue;
    }
    ASSERT_TRUE(E().BlockExists()) << c.line << " " << c.col;
    EXPECT_EQ(E().BlockBegin.col, c.begin) << c.col;
    EXPECT_EQ(E().BlockEnd.col, c.end) << c.col;
  }
}

TEST_F(BlockTest, CopyingAOneLineBlockIntoItselfDoesNothingButToItsFirstColumnCopies) {
  Load({"xxABCyy"});
  Mark(1, 3, 1, 6);
  // Column 4 is inside ABC, which fills columns 3 to 5. Column 3 still counts as outside, because
  // text put there doesn't split the block.
  GoTo(1, 4);
  Keys({Ctrl('K'), Ctrl('C')});
  EXPECT_EQ(Lines(), std::vector<std::string>{"xxABCyy"});
  GoTo(1, 3);
  Keys({Ctrl('K'), Ctrl('C')});
  EXPECT_EQ(Lines(), std::vector<std::string>{"xxABCABCyy"});
  EXPECT_EQ(E().BlockBegin.col, 3);
  EXPECT_EQ(E().BlockEnd.col, 6);
  EXPECT_TRUE(W().modified);
}

TEST_F(BlockTest, CopyAcrossLinesPutsTheRestOfTheCursorLineBehindTheCopy) {
  Load({"ONE two", "THREE", "four FIVE", "cursor|rest"});
  // The marker is on the cursor line right of the cursor, so it has to follow its text to the last
  // line of the copy: 8 - 7 + 5 = 6.
  SetMarker(1, 4, 8);  // on "rest"
  Mark(1, 5, 3, 5);
  GoTo(4, 7);
  Keys({Ctrl('K'), Ctrl('C')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ONE two", "THREE", "four FIVE", "cursortwo", "THREE",
                                               "four|rest"}));
  EXPECT_EQ(E().BlockBegin.line, LineAt(4));
  EXPECT_EQ(E().BlockBegin.col, 7);
  EXPECT_EQ(E().BlockEnd.line, LineAt(6));
  EXPECT_EQ(E().BlockEnd.col, 5);
  EXPECT_EQ(Marker(1).line, LineAt(6));
  EXPECT_EQ(Marker(1).col, 6);  // still on the 'r' of "rest"
}

TEST_F(BlockTest, CopyIntoAnotherWindowsText) {
  Load({"SOURCE TEXT", "MORE"});
  EditWindow& first = W();
  Mark(1, 1, 2, 1);
  E().SplitForNewWindow();
  E().ProcessWaitingKeys();
  // The split makes the new window current, so W() no longer means the source window from here on.
  // That is why first was kept.
  ASSERT_NE(&W(), &first);
  Keys({Ctrl('K'), Ctrl('C')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SOURCE TEXT", ""}));
  EXPECT_EQ(LinesOf(first), (std::vector<std::string>{"SOURCE TEXT", "MORE"}));
  EXPECT_TRUE(W().modified);
  EXPECT_FALSE(first.modified);
}

TEST_F(BlockTest, ACopyThatRunsOutOfMemoryStopsWhereItIsWithTheTextWhole) {
  Load({"a1", "a2", "a3", "a4", "a5", "cursor"});
  Mark(1, 1, 5, 3);
  // The cursor is past the last character, so the rest that goes behind the copy is empty.
  GoTo(6, 7);
  // Room for the last line and one middle line of the copy, not more.
  E().Memory.SetLimit(E().Memory.Used() + LineMemory::kHeadroom + 60);
  Keys({Ctrl('K'), Ctrl('C')});
  EXPECT_TRUE(keyboard.Saw("Insufficient memory"));
  // The last line of the copy stands there without its "a5", holding just the empty rest, and the
  // block is closed after "a2", the last text that was copied.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "cursora1", "a2", ""}));
  EXPECT_EQ(E().BlockBegin.line, LineAt(6));
  EXPECT_EQ(E().BlockEnd.line, LineAt(7));
  EXPECT_EQ(E().BlockEnd.col, 3);
}

TEST_F(BlockTest, MovingAOneLineBlockOntoItsOwnFirstColumnDoesNothing) {
  Load({"xxABCyy"});
  Mark(1, 3, 1, 6);
  GoTo(1, 3);
  Keys({Ctrl('K'), Ctrl('V')});
  EXPECT_EQ(Lines(), std::vector<std::string>{"xxABCyy"});
  // A copy at this same column does insert text, but a move would change nothing, so the window
  // must not count as modified.
  EXPECT_FALSE(W().modified);
}

TEST_F(BlockTest, MovingWithinALineRotatesTheCharactersAndTheirMarkers) {
  Load({"12ABC345"});
  SetMarker(0, 1, 4);  // on 'B'
  SetMarker(1, 1, 7);  // on '4'
  Mark(1, 3, 1, 6);
  GoTo(1, 8);  // before '5'
  Keys({Ctrl('K'), Ctrl('V')});
  EXPECT_EQ(Lines(), std::vector<std::string>{"1234ABC5"});
  // The block passes over "34", so 'B' goes from 4 to 6, while '4' goes back by the block's three
  // characters, from 7 to 4.
  EXPECT_EQ(Marker(0).col, 6);
  EXPECT_EQ(Marker(1).col, 4);
  EXPECT_EQ(E().BlockBegin.col, 5);
  EXPECT_EQ(E().BlockEnd.col, 8);
  GoTo(1, 1);
  Keys({Ctrl('K'), Ctrl('V')});
  EXPECT_EQ(Lines(), std::vector<std::string>{"ABC12345"});
  EXPECT_EQ(Marker(0).col, 2);
}

TEST_F(BlockTest, MovingLinesRelinksThemSoMarkersTravel) {
  Load({"keep1", "head BLOCK", "MIDDLE", "END tail", "keep2", "at|here"});
  // The address is kept to prove identity later: a move that copied the text and freed the old
  // line would give the same words but another line.
  TextLine* middle = LineAt(3);
  SetMarker(2, 3, 2);
  SetMarker(3, 4, 6);  // on "tail": stays with the text around the block
  Mark(2, 6, 4, 4);
  GoTo(6, 4);
  Keys({Ctrl('K'), Ctrl('V')});
  // What is left of the first and last block lines is joined, "head " and " tail", which gives the
  // two blanks.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"keep1", "head  tail", "keep2", "at|BLOCK", "MIDDLE", "ENDhere"}));
  EXPECT_EQ(LineAt(5), middle);  // the same line, relinked
  EXPECT_EQ(Marker(2).line, middle);
  EXPECT_EQ(Marker(3).line, LineAt(2));
  // Five characters stay before the cut and the marker was two columns past the block end, so 6 -
  // 4 + 6 = 8.
  EXPECT_EQ(Marker(3).col, 8);  // still on the 'a' of "tail"
  EXPECT_EQ(E().BlockBegin.line, LineAt(4));
  EXPECT_EQ(E().BlockBegin.col, 4);
  EXPECT_EQ(E().BlockEnd.line, LineAt(6));
  EXPECT_EQ(E().BlockEnd.col, 4);
  EXPECT_EQ(W().currentLine, LineAt(4));
}

TEST_F(BlockTest, MovingLinesNextToTheBlock) {
  Load({"top", "B1", "B2", "after", "end"});
  // With the end at column 1 of "after", that line holds the end mark but none of its text moves.
  Mark(2, 1, 4, 1);  // the whole lines B1 and B2
  GoTo(5, 1);        // the line right after the block's last line
  Keys({Ctrl('K'), Ctrl('V')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"top", "after", "B1", "B2", "end"}));
  GoTo(1, 1);        // the line right before the block
  Keys({Ctrl('K'), Ctrl('V')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B1", "B2", "top", "after", "end"}));
  EXPECT_EQ(E().BlockBegin.line, LineAt(1));
  EXPECT_EQ(E().BlockEnd.line, LineAt(3));
}

TEST_F(BlockTest, MovingLinesToTheirOwnFirstOrLastLine) {
  Load({"abHEAD", "TAILcd"});
  Mark(1, 3, 2, 5);
  GoTo(1, 2);  // before the block on its first line
  Keys({Ctrl('K'), Ctrl('V')});
  // The 'b' between the cursor and the block changes sides and ends up behind TAIL.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"aHEAD", "TAILbcd"}));
  Load({"abHEAD", "TAILcd"});
  Mark(1, 3, 2, 5);
  GoTo(2, 6);  // after it on its last line
  Keys({Ctrl('K'), Ctrl('V')});
  // Here the 'c' between the block end and the cursor goes in front of HEAD, which pushes the
  // begin from column 3 to 4.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcHEAD", "TAILd"}));
  EXPECT_EQ(E().BlockBegin.col, 4);
}

TEST_F(BlockTest, MovingIntoAnotherWindowTakesTheLinesAlong) {
  Load({"a", "MOVE ME", "b"});
  EditWindow& first = W();
  Mark(2, 1, 3, 1);
  E().SplitForNewWindow();
  E().ProcessWaitingKeys();
  Keys({Ctrl('K'), Ctrl('V')});
  EXPECT_EQ(LinesOf(first), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"MOVE ME", ""}));
  // Unlike a copy, a move changes the source as well, so both windows count as modified.
  EXPECT_TRUE(first.modified);
  EXPECT_TRUE(W().modified);
}

TEST_F(BlockTest, DeletingWithinALineClearsMarkersInsideAndShiftsThoseRight) {
  Load({"12ABC345"});
  SetMarker(0, 1, 4);
  SetMarker(1, 1, 7);
  Mark(1, 3, 1, 6);
  Keys({Ctrl('K'), Ctrl('Y')});
  EXPECT_EQ(Lines(), std::vector<std::string>{"12345"});
  EXPECT_EQ(Marker(0).line, nullptr);
  EXPECT_EQ(Marker(1).col, 4);
  EXPECT_FALSE(E().BlockExists());
  // The cursor was at the block end, column 6, and goes to where the block began.
  EXPECT_EQ(W().cursorCol, 3);
  EXPECT_TRUE(W().modified);
}

TEST_F(BlockTest, DeletingAThreeLineBlockStacksThreePiecesRestoredNewestFirst) {
  Load({"one FIRST", "MIDDLE", "LAST two", "after"});
  SetMarker(4, 2, 1);
  Mark(1, 5, 3, 5);
  Keys({Ctrl('K'), Ctrl('Y')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one  two", "after"}));
  // Each line the block touches gives one piece, pushed from top to bottom, so "LAST" is on top of
  // the stack.
  ASSERT_EQ(E().DeletedLines.size(), 3u);
  EXPECT_EQ(Marker(4).line, nullptr);
  EXPECT_EQ(W().currentLine, LineAt(1));
  GoTo(2, 1);
  Keys({Ctrl('Q'), Ctrl('U')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one  two", "LAST", "after"}));
  Keys({Ctrl('Q'), Ctrl('U')});
  Keys({Ctrl('Q'), Ctrl('U')});
  // Each restored line goes in above the cursor line and becomes the current one, so taking the
  // newest first rebuilds the old order.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one  two", "FIRST", "MIDDLE", "LAST", "after"}));
}

TEST_F(BlockTest, DeleteMovesOtherWindowsOnTheTextOutOfTheBlock) {
  Load({"a", "b", "c", "d"});
  EditWindow& first = W();
  E().SplitForNewWindow();
  E().ProcessWaitingKeys();
  EditWindow& second = W();
  // The second window shows the same text.
  TextLine* fresh = second.topLine;
  second.fileId = first.fileId;
  second.topLine = first.topLine;
  // The second window must leave its own empty line before that line is freed, or it would keep
  // pointing to it.
  E().JumpTo(second, first.topLine);
  E().FreeLine(fresh);
  E().JumpTo(first, first.topLine->next->next);  // inside the block-to-be
  first.cursorCol = 1;
  Mark(1, 2, 4, 1);
  Keys({Ctrl('K'), Ctrl('Y')});
  EXPECT_EQ(LinesOf(first), (std::vector<std::string>{"ad"}));
  // The line the first window stood on is gone, so its cursor goes to the point of the cut, column
  // 2 of "ad".
  EXPECT_EQ(first.currentLine, E().FirstLineOf(first));
  EXPECT_EQ(first.cursorCol, 2);
  // Four lines are touched, so there are four pieces, though the first and last hold no
  // characters.
  EXPECT_EQ(E().DeletedLines.size(), 4u);
  EXPECT_TRUE(first.modified);
}

TEST_F(BlockTest, NothingHappensWithoutABlock) {
  Load({"ABC"});
  Keys({Ctrl('K'), Ctrl('C')});
  Keys({Ctrl('K'), Ctrl('V')});
  Keys({Ctrl('K'), Ctrl('Y')});
  EXPECT_EQ(Lines(), std::vector<std::string>{"ABC"});
  EXPECT_FALSE(W().modified);
}

TEST_F(BlockTest, GoingToAnUnsetBlockEndSaysSo) {
  Load({"ABC"});
  Keys({Ctrl('Q'), Ctrl('B')});
  // The message is cleared by the Esc the keyboard gives once its queue is empty, so it is looked
  // up in the recorded prompts.
  EXPECT_TRUE(keyboard.Saw("Marker has not been set"));
}

TEST_F(BlockTest, MarkersSetTwiceAtOnePlaceAreCleared) {
  Load({"ABC", "DEF"});
  SetMarker(3, 2, 2);
  EXPECT_EQ(Marker(3).line, LineAt(2));
  SetMarker(3, 2, 2);
  EXPECT_EQ(Marker(3).line, nullptr);
  GoTo(1, 1);
  Keys({Ctrl('Q'), Key::Char('3')});
  EXPECT_TRUE(keyboard.Saw("Marker has not been set"));
}

TEST_F(BlockTest, AHiddenMarkerKeepsItsPlaceAsTextIsInsertedBeforeIt) {
  Load({"ABCDEF", "GHI"});
  SetMarker(5, 1, 4);
  Keys({Ctrl('K'), Ctrl('M')});
  EXPECT_TRUE(E().MarkersHidden);
  GoTo(1, 2);
  Text("xy");
  // Text only queues the keys; nothing is typed until Run.
  Run();
  EXPECT_EQ(Marker(5).col, 6);
  GoTo(2, 1);
  // Hiding affects the display alone, so the jump still finds the marker, now two columns further
  // right.
  Keys({Ctrl('Q'), Key::Char('5')});
  EXPECT_EQ(W().currentLine, LineAt(1));
  EXPECT_EQ(W().cursorCol, 6);
}

}  // namespace
}  // namespace tarn::testing
