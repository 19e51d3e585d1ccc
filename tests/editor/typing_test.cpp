// Typing near column 200, insert and overwrite, tabs, new lines and the
// literal key.
#include "tests/editor/editor_fixture.h"

namespace tarn::testing {
namespace {

using Typing = EditorTest;

TEST_F(Typing, InsertPushesTextAndOverwriteReplacesIt) {
  Load({"ABCD"});
  Press(keys::kRight);
  Type("xy");
  EXPECT_EQ(CurrentText(), "AxyBCD");
  EXPECT_TRUE(W().modified);
  Press(keys::kIns);
  EXPECT_FALSE(W().insertMode);
  // Typing starts at column 4: 123 replaces BCD, and 45 goes on behind the old end of the line.
  Type("12345");
  EXPECT_EQ(CurrentText(), "Axy12345");
  EXPECT_EQ(W().cursorCol, 9);
  EXPECT_EQ(Row(2).substr(55, 4), "Over");
  EXPECT_EQ(Row(2).substr(75, 4), "Save");
}

// A block cursor stands for insert mode, which is the mode at the start, and an underline for
// overwrite mode.
TEST_F(Typing, CursorShapeFollowsTheMode) {
  EXPECT_EQ(display.shownCursor.shape, plat::CursorShape::kBlock);
  Press(keys::Ctrl('V'));
  EXPECT_EQ(display.shownCursor.shape, plat::CursorShape::kUnderline);
}

TEST_F(Typing, TypingBeyondTheEndFillsWithBlanks) {
  Load({"AB"});
  W().cursorCol = 6;
  Type("X");
  EXPECT_EQ(CurrentText(), "AB   X");
}

// The cursor may stand on column 200, but the last character of a line goes to 199. The key is
// dropped without marking the text as modified.
TEST_F(Typing, Column200TakesNoCharacterInEitherMode) {
  Load({""});
  W().cursorCol = 200;
  Type("x");
  EXPECT_EQ(CurrentText(), "");
  Press(keys::kIns);
  Type("x");
  EXPECT_EQ(CurrentText(), "");
  EXPECT_FALSE(W().modified);
}

TEST_F(Typing, TypingAtTheEndStopsAt199Characters) {
  Load({""});
  // Six of the 205 keys are dropped. The capacity ends at 207, since 200 rounds up to 208.
  Type(std::string(205, 'a'));
  EXPECT_EQ(CurrentText(), std::string(199, 'a'));
  EXPECT_EQ(W().cursorCol, 200);
  EXPECT_EQ(W().currentLine->capacity, 207);
}

TEST_F(Typing, InsertingInsideAFullBufferReportsLineTooLong) {
  Load({""});
  Type(std::string(199, 'a'));
  // Insertions inside the line need no new room up to the capacity of 207.
  Press(keys::kHome);
  Type(std::string(7, 'b'));
  EXPECT_EQ(LineLength(W().currentLine), 206);
  EXPECT_FALSE(Showed(" Line too long - Press <Esc> to continue"));
  // The line holds 206 characters now. This one would make 207 and is refused, leaving the text as
  // it was.
  Type("c");
  EXPECT_TRUE(Showed(" Line too long - Press <Esc> to continue"));
  EXPECT_EQ(CurrentText(), std::string(7, 'b') + std::string(199, 'a'));
}

TEST_F(Typing, ALoaded199CharacterLineHasNoRoomForAnInsertion) {
  Load({std::string(199, 'z')});
  // A loaded line gets no rounding, only one column beyond its length, unlike the 207 of a typed
  // line.
  EXPECT_EQ(W().currentLine->capacity, 200);
  Type("a");
  EXPECT_TRUE(Showed(" Line too long - Press <Esc> to continue"));
  EXPECT_EQ(CurrentText(), std::string(199, 'z'));
  // Overwriting inside it is fine.
  Press(keys::kIns);
  Type("a");
  EXPECT_EQ(CurrentText(), "a" + std::string(198, 'z'));
}

TEST_F(Typing, FixedTabsInsertBlanksToTheNextStop) {
  Load({"AB"});
  Press({keys::Ctrl('O'), Key::Char('t')});
  EXPECT_TRUE(W().fixedTabs);
  // With stops every eight columns the cursor goes from 1 to 9 and then to 17, with eight blanks
  // inserted each time.
  Press(keys::kTab);
  EXPECT_EQ(W().cursorCol, 9);
  EXPECT_EQ(CurrentText(), "        AB");
  Press(keys::kIns);  // overwrite mode inserts the blanks too
  Press(keys::kTab);
  EXPECT_EQ(W().cursorCol, 17);
  EXPECT_EQ(CurrentText(), "                AB");
}

// LDA starts at column 9 and #1 at column 15 of the line above. On an empty line only the cursor
// moves; no blanks are stored.
TEST_F(Typing, SmartTabGoesUnderTheNextWordAbove) {
  Load({"LABEL   LDA   #1", ""});
  Press(keys::kDown);
  Press(keys::kTab);
  EXPECT_EQ(W().cursorCol, 9);
  Press(keys::kTab);
  EXPECT_EQ(W().cursorCol, 15);
  Press(keys::kTab);  // no word further right above, no text below
  EXPECT_EQ(W().cursorCol, 15);
  EXPECT_EQ(CurrentText(), "");
}

TEST_F(Typing, SmartTabPushesTextInInsertMode) {
  Load({"LABEL   LDA", "X"});
  Press(keys::kDown);
  // In insert mode the text moves along with the cursor: eight blanks put the X under the LDA at
  // column 9.
  Press(keys::kTab);
  EXPECT_EQ(CurrentText(), "        X");
}

TEST_F(Typing, EnterSplitsWithAutoIndent) {
  Load({"    LDA #1 ; load"});
  // Column 12 is the semicolon. The new line takes over the four blanks of the old one, which puts
  // the cursor on column 5.
  W().cursorCol = 12;
  Press(keys::kEnter);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"    LDA #1", "    ; load"}));
  EXPECT_EQ(W().cursorCol, 5);
  EXPECT_EQ(W().lineNumber, 2);
  Press({keys::Ctrl('Q'), keys::Ctrl('I')});  // auto indent off
  // The four blanks left of the cursor stay behind and read as an empty line, and the rest starts
  // at column 1.
  Press(keys::kEnter);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"    LDA #1", "", "; load"}));
  EXPECT_EQ(W().cursorCol, 1);
}

TEST_F(Typing, EnterInOverwriteModeOnlyMovesExceptOnTheLastLine) {
  Load({"one", "two"});
  Press(keys::kIns);
  W().cursorCol = 2;
  Press(keys::kEnter);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(W().lineNumber, 2);
  EXPECT_EQ(W().cursorCol, 1);
  // No line follows to move to, so Enter splits this one even in overwrite mode.
  W().cursorCol = 2;
  Press(keys::kEnter);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "t", "wo"}));
}

TEST_F(Typing, SplitLineKeepsTheCursor) {
  Load({"ABCD"});
  W().cursorCol = 3;
  // Unlike Enter, the cursor stays on the first line, now just behind AB.
  Press(keys::Ctrl('N'));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"AB", "CD"}));
  EXPECT_EQ(W().cursorCol, 3);
  EXPECT_EQ(W().lineNumber, 1);
}

TEST_F(Typing, LiteralTypesAControlCharacter) {
  Load({""});
  // The literal command reads its next key itself, so that key is queued before Ctrl-P is pressed.
  keyboard.FeedLater(keys::Ctrl('L'));
  Press(keys::Ctrl('P'));
  EXPECT_TRUE(Showed("^P"));
  EXPECT_EQ(CurrentText(), "\x0C");
  // The ^P sign is shown only while the key is awaited.
  EXPECT_EQ(Row(1), "");
}

TEST_F(Typing, StatusRowShowsTheFields) {
  Load({"ORG $200", "LDA #1"});
  Press(keys::kDown);
  Press(keys::kEnd);
  const std::string status = Row(2);
  EXPECT_EQ(status.substr(4, 10), "NONAME.ASM");
  EXPECT_EQ(status.substr(22, 6), "Line 2");
  EXPECT_EQ(status.substr(33, 5), "Col 7");
  // Beyond the end: the offset of the line's last character (10 + 6).
  EXPECT_EQ(status.substr(41, 7), "Byte 16");
  EXPECT_EQ(status.substr(55, 6), "Insert");
  EXPECT_EQ(status.substr(64, 6), "Indent");
  EXPECT_EQ(AttrAt(2, 1), 0x38);
  // Column 6 holds the last character, so the offset is again 10 + 6; Home gives 10 + 1.
  Press(keys::kLeft);
  EXPECT_EQ(Row(2).substr(41, 7), "Byte 16");
  Press(keys::kHome);
  EXPECT_EQ(Row(2).substr(41, 7), "Byte 11");
}

TEST_F(Typing, ByteOffsetOfAnEmptyLineIsThePrecedingLineEnd) {
  Load({"AB", "", "C"});
  Press(keys::kDown);
  // AB and its CR LF make four bytes, and the empty line has no character that could be the fifth.
  EXPECT_EQ(W().byteOffset, 4);
}

}  // namespace
}  // namespace tarn::testing
