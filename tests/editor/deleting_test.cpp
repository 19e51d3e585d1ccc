// Deleting and joining, the stored positions that ride along, the deleted
// line stack and the line snapshot.
#include "tests/editor/editor_fixture.h"

namespace tarn::testing {
namespace {

// Sets markers and block ends straight in the editor instead of by keys, so a test can start from
// any position. Line indexes here count from 0, while columns count from 1.
class Deleting : public EditorTest {
 protected:
  // The index must lie within the text, since the walk doesn't look for the end of the list.
  TextLine* LineAt(int index) {
    TextLine* line = E().FirstLineOf(W());
    while (index-- > 0) line = line->next;
    return line;
  }
  void SetMarker(int n, int lineIndex, int col) {
    E().TextMarkers[static_cast<std::size_t>(n)] = {LineAt(lineIndex), col};
    // Writing the position bypasses the marker command, so the line's flag has to be brought up to
    // date by hand.
    E().RefreshMarkerFlag(LineAt(lineIndex));
  }
  void SetBlock(int beginLine, int beginCol, int endLine, int endCol) {
    E().BlockBegin = {LineAt(beginLine), beginCol};
    E().BlockEnd = {LineAt(endLine), endCol};
    E().BlockHidden = false;
    // Called last, when both ends and the hidden state are in place, so that the editor takes up
    // the finished block.
    E().BlockChanged();
  }
  TextPosition At(int lineIndex, int col) { return {LineAt(lineIndex), col}; }
};

// The block flags of all lines against a walk from BlockBegin to BlockEnd.
void ExpectFlagsFollowTheBlock(Editor& editor, const char* after) {
  // Builds the expected flags from the two block ends alone and compares whole lists, so one
  // failure shows the flag of each line. With no block, no line matches BlockBegin and all flags
  // are expected clear.
  std::vector<bool> expected;
  std::vector<bool> actual;
  bool inside = false;
  for (const TextLine* line = editor.FirstLineOf(*editor.CurrentWindow); line != nullptr;
       line = line->next) {
    if (line == editor.BlockBegin.line) inside = true;
    expected.push_back(inside);
    actual.push_back((line->flags & kLineInBlock) != 0);
    // Tested after the line is recorded, because the line holding BlockEnd belongs to the block
    // too, even when the end is at column 1.
    if (line == editor.BlockEnd.line) inside = false;
  }
  EXPECT_EQ(actual, expected) << after;
}

TEST_F(Deleting, SplitsJoinsAndRestoresKeepTheBlockFlagsRight) {
  Load({"zero", "one", "two", "three", "four", "five"});
  SetBlock(1, 3, 3, 3);
  editor->ProcessWaitingKeys();
  ExpectFlagsFollowTheBlock(E(), "start");
  Press({keys::Ctrl('Q'), keys::Ctrl('I')});  // no indent
  struct Step {
    int line;
    int col;
    int code;  // dispatched without the background work, which could mend the flags
    const char* what;
  };
  // The steps build on each other, so adding or reordering one changes what the later indexes
  // mean. The second, for example, splits "one" into "o" and "ne" and so moves BlockBegin from
  // index 1 to index 2.
  const Step steps[] = {
      {1, 4, cmd::kNewLine, "split after BlockBegin"},
      {1, 2, cmd::kNewLine, "split before BlockBegin"},
      {4, 2, cmd::kNewLine, "split a middle line"},
      {6, 4, cmd::kNewLine, "split after BlockEnd"},
      {2, 1, cmd::kDeleteLeft, "join BlockBegin's line to the line above"},
      {7, 1, cmd::kDeleteLeft, "join the line after the block"},
      {1, 1, cmd::kDeleteLine, "delete the line above the block"},
      {1, 1, cmd::kDeleteLine, "delete BlockBegin's line"},
      {1, 1, cmd::kRestoreDeletedLine, "restore a deleted line"},
      {1, 1, cmd::kRestoreDeletedLine, "restore another deleted line"},
  };
  for (const Step& step : steps) {
    // Going to the top and down by keys runs the background work, so each step starts from settled
    // flags and only the dispatched command is judged.
    Press({keys::Ctrl('Q'), keys::Ctrl('R')});
    Repeat(keys::kDown, step.line);
    W().cursorCol = step.col;
    E().Dispatch(step.code);
    ExpectFlagsFollowTheBlock(E(), step.what);
  }
  editor->ProcessWaitingKeys();
  ExpectFlagsFollowTheBlock(E(), "after the background work");
}

TEST_F(Deleting, DelAtTheLineEndDoesNotJoin) {
  Load({"AB", "CD"});
  Press(keys::kEnd);
  // The cursor is past the last character here, so there is nothing to delete. Ctrl-T at such a
  // place does join the next line.
  Press(keys::kDel);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"AB", "CD"}));
  Press(keys::kHome);
  Press(keys::kDel);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B", "CD"}));
}

TEST_F(Deleting, BackspaceAtColumn1OfTheFirstLineDoesNothing) {
  Load({"AB"});
  Press(keys::kBackspace);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"AB"}));
  // A key that changes nothing must not mark the text as modified either.
  EXPECT_FALSE(W().modified);
}

TEST_F(Deleting, BackspaceJoinsCarryingMarkersAndBlockEnds) {
  Load({"LDA #1", "STA PORTA"});
  SetMarker(3, 1, 5);
  SetBlock(0, 2, 1, 4);
  Press(keys::kDown);
  Press(keys::kBackspace);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"LDA #1STA PORTA"}));
  EXPECT_EQ(W().cursorCol, 7);
  EXPECT_EQ(W().lineNumber, 1);
  // "LDA #1" has six characters, so each position on the joined line moves right by 6: the marker
  // from 5 to 11 and the block end from 4 to 10.
  EXPECT_EQ(E().TextMarkers[3], At(0, 11));
  EXPECT_NE(LineAt(0)->flags & kLineHasMarker, 0);
  EXPECT_EQ(E().BlockEnd, At(0, 10));
  EXPECT_EQ(E().BlockBegin, At(0, 2));
  // The marker digit is drawn over its character.
  EXPECT_EQ(Row(3), "LDA #1STA 3ORTA");
  EXPECT_EQ(AttrAt(3, 11), 0x38);
  // The block shows from BlockBegin up to the column before BlockEnd.
  EXPECT_EQ(AttrAt(3, 1), 0x1E);
  EXPECT_EQ(AttrAt(3, 2), 0x17);
  EXPECT_EQ(AttrAt(3, 9), 0x17);
  EXPECT_EQ(AttrAt(3, 10), 0x1E);
  // The joined line is the previous position's line now.
  Press({keys::Ctrl('Q'), keys::Ctrl('P')});
  EXPECT_EQ(W().currentLine, LineAt(0));
}

TEST_F(Deleting, JoiningALineThatWouldPass200Refuses) {
  Load({std::string(150, 'a'), std::string(100, 'b')});
  Press(keys::kDown);
  // The joined line would have 150 + 100 = 250 characters. The message waits for Esc, which the
  // keyboard gives when no keys are left, so the call returns.
  Press(keys::kBackspace);
  EXPECT_TRUE(Showed(" Line too long - Press <Esc> to continue"));
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(W().lineNumber, 2);
}

TEST_F(Deleting, EnterSplitsCarryingMarkersAndBlockEnds) {
  Load({"LDA #1 STA PORTA"});
  SetMarker(0, 0, 2);
  SetMarker(1, 0, 12);
  SetBlock(0, 3, 0, 14);
  W().cursorCol = 8;
  Press({keys::Ctrl('Q'), keys::Ctrl('I')});  // no indent
  Press(keys::kEnter);
  // The blank before the cursor would end the first line and is dropped. It still counts for the
  // columns: seven characters lie before the split, so marker 1 goes from 12 to 5 and BlockEnd
  // from 14 to 7.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"LDA #1", "STA PORTA"}));
  EXPECT_EQ(E().TextMarkers[0], At(0, 2));
  EXPECT_EQ(E().TextMarkers[1], At(1, 5));
  EXPECT_EQ(E().BlockBegin, At(0, 3));
  EXPECT_EQ(E().BlockEnd, At(1, 7));
  EXPECT_NE(LineAt(1)->flags & kLineHasMarker, 0);
  // Both lines are highlighted, the second up to BlockEnd.
  EXPECT_EQ(AttrAt(3, 3), 0x17);
  EXPECT_EQ(AttrAt(4, 1), 0x17);
  EXPECT_EQ(AttrAt(4, 6), 0x17);
  EXPECT_EQ(AttrAt(4, 7), 0x1E);
}

TEST_F(Deleting, DeleteCharMovesPositionsAndUnsetsAnEmptiedBlock) {
  Load({"ABCDEF"});
  SetMarker(2, 0, 4);
  // The block holds only the 'B'. Deleting it brings the end down to the begin at column 2, and a
  // block without characters is unset rather than kept empty.
  SetBlock(0, 2, 0, 3);
  W().cursorCol = 2;
  Press(keys::kDel);
  EXPECT_EQ(CurrentText(), "ACDEF");
  EXPECT_EQ(E().TextMarkers[2], At(0, 3));
  EXPECT_EQ(E().BlockBegin.line, nullptr);
  EXPECT_EQ(E().BlockEnd.line, nullptr);
}

TEST_F(Deleting, DeleteWordRight) {
  Load({"LDA   COUNT,X", "NEXT"});
  Press(keys::Ctrl('T'));  // the word, then the blanks up to the next text
  EXPECT_EQ(CurrentText(), "COUNT,X");
  Press(keys::Ctrl('T'));
  EXPECT_EQ(CurrentText(), ",X");
  Press(keys::Ctrl('T'));  // "," is of the other class
  EXPECT_EQ(CurrentText(), "X");
  Press(keys::kEnd);
  W().cursorCol = 4;
  Press(keys::Ctrl('T'));  // beyond the end: the next line joins at the cursor
  // The text is filled with blanks up to the cursor before the join, so "NEXT" starts at column 4.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"X  NEXT"}));
}

TEST_F(Deleting, DeleteToTheLineEndMovesWhatLayRightOfTheCursor) {
  Load({"ABCDEFGH", "next"});
  SetMarker(5, 0, 7);
  SetBlock(0, 6, 1, 2);
  W().cursorCol = 4;
  Press({keys::Ctrl('Q'), keys::Ctrl('Y')});
  EXPECT_EQ(CurrentText(), "ABC");
  // The marker's character is gone, but the marker is kept at the cut, column 4. BlockBegin, also
  // in the deleted part, goes on to the start of the next line instead, where the rest of the
  // block is.
  EXPECT_EQ(E().TextMarkers[5], At(0, 4));
  EXPECT_EQ(E().BlockBegin, At(1, 1));
  EXPECT_EQ(E().BlockEnd, At(1, 2));
}

TEST_F(Deleting, DeleteLineMovesBlockEndsToTheNeighbours) {
  Load({"one", "two", "three", "four"});
  SetBlock(1, 2, 3, 3);
  SetMarker(7, 1, 1);
  Press(keys::kDown);
  Press(keys::Ctrl('Y'));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "three", "four"}));
  // The begin goes forward to the start of the line that follows. The marker has no such neighbour
  // to go to and is unset.
  EXPECT_EQ(E().BlockBegin, At(1, 1));
  EXPECT_EQ(E().TextMarkers[7].line, nullptr);
  EXPECT_EQ(CurrentText(), "three");
  Press(keys::kDown);
  Press(keys::Ctrl('Y'));  // the last line: the cursor goes up
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "three"}));
  // The end goes back instead, to just past the five characters of "three", so the block still
  // covers the lines that are left.
  EXPECT_EQ(E().BlockEnd, At(1, 6));
  EXPECT_EQ(CurrentText(), "three");
  EXPECT_EQ(W().lineNumber, 2);
}

TEST_F(Deleting, DeletingTheOnlyLineLeavesAnEmptyOne) {
  Load({"only"});
  Press(keys::Ctrl('Y'));
  // A text has at least one line, so deleting the only one leaves an empty line for the cursor to
  // stand on.
  EXPECT_EQ(Lines(), (std::vector<std::string>{""}));
  EXPECT_EQ(E().DeletedLines.size(), 1u);
  Press(keys::Ctrl('Y'));  // a blank last line is not kept
  EXPECT_EQ(E().DeletedLines.size(), 1u);
  Press({keys::Ctrl('Q'), keys::Ctrl('U')});  // into the single blank line
  // The restored line takes the place of the blank one; inserting it above would leave an extra
  // empty line.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"only"}));
}

TEST_F(Deleting, UndoLimitKeepsTheNewestLinesAndRestoresNewestFirst) {
  LoadNumbered(6);
  E().UndoLimit = 3;
  Repeat(keys::Ctrl('Y'), 5);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"line 6"}));
  ASSERT_EQ(E().DeletedLines.size(), 3u);
  for (const char* expected : {"line 5", "line 4", "line 3"}) {
    Press({keys::Ctrl('Q'), keys::Ctrl('U')});
    EXPECT_EQ(CurrentText(), expected);
  }
  Press({keys::Ctrl('Q'), keys::Ctrl('U')});  // the stack is empty
  EXPECT_EQ(Lines(), (std::vector<std::string>{"line 3", "line 4", "line 5", "line 6"}));
  EXPECT_EQ(W().lineNumber, 1);
}

TEST_F(Deleting, UndoLimit0KeepsNothing) {
  LoadNumbered(3);
  // The literal is in two parts because "\x150" would be read as one hex escape. The keys are fed
  // at once, so the prompt opened by the first two takes the 0 and Enter.
  RunText("\x0A\x15" "0\r");
  EXPECT_EQ(E().UndoLimit, 0);
  // The answer has to reach the configuration as well as the running editor.
  EXPECT_EQ(E().Config.undoLimit, 0);
  Press(keys::Ctrl('Y'));
  EXPECT_TRUE(E().DeletedLines.empty());
  Press({keys::Ctrl('Q'), keys::Ctrl('U')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"line 2", "line 3"}));
}

TEST_F(Deleting, UndoLimitPromptRefusesBadAnswers) {
  RunText("\x0A\x15" "40000\r");
  // 40 is the value in force before the prompt, and a number too large, a letter and an empty
  // field must each leave it alone.
  EXPECT_EQ(E().UndoLimit, 40);
  RunText("\x0A\x15" "x\r");
  EXPECT_EQ(E().UndoLimit, 40);
  RunText("\x0A\x15" "\x18\r");  // ^X empties the field
  EXPECT_EQ(E().UndoLimit, 40);
}

TEST_F(Deleting, RestoreLineBringsBackTheLineAsTheCursorFoundIt) {
  Load({"first", "LDA #1"});
  SetMarker(4, 1, 3);
  Press(keys::kDown);
  W().cursorCol = 4;
  Type("XY");
  Press(keys::kDel);
  // "XY" goes in before the blank at column 4, and Del then removes that blank, now at column 6.
  EXPECT_EQ(CurrentText(), "LDAXY#1");
  EXPECT_EQ(E().TextMarkers[4], At(1, 3));
  Press({keys::Ctrl('Q'), keys::Ctrl('L')});
  EXPECT_EQ(CurrentText(), "LDA #1");
  // Restoring puts the cursor at column 1, not back where the typing began.
  EXPECT_EQ(W().cursorCol, 1);
  // The snapshot is taken when the cursor arrives on a line.
  Press(keys::kUp);
  Press(keys::kDown);
  Type("Z");
  Press({keys::Ctrl('Q'), keys::Ctrl('L')});
  // Leaving the line and coming back takes a new snapshot of the restored text, so only the "Z" is
  // undone.
  EXPECT_EQ(CurrentText(), "LDA #1");
}

}  // namespace
}  // namespace tarn::testing
