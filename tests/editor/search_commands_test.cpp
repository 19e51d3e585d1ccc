/*
 * Drives the find and replace commands the way a user does: the helpers queue the command keys and
 * the answers to the prompts, then Run lets the editor work through them. The order of the queued
 * answers has to follow the order of the prompts, because nothing else ties an answer to its
 * question. Results are read back from the window's cursor and modified flag, from the text lines
 * and from the messages the fake keyboard has seen. Lines and columns are counted from 1
 * throughout.
 */
#include "commands_fixture.h"

namespace tarn::testing {
namespace {

class SearchTest : public CommandsTest {
 protected:
  // An empty options string is still answered, since the second prompt has to be passed before the
  // search starts.
  void Find(const std::string& text, const std::string& options) {
    keyboard.Feed(Ctrl('Q'));
    keyboard.Feed(Ctrl('F'));
    Answer(text);
    Answer(options);
    Run();
  }
  // The prompts come in the order text, replacement, options. The answers string holds the keys
  // for the question asked at each match, so it stays empty when the options contain N.
  void Replace(const std::string& text, const std::string& replacement, const std::string& options,
               const std::string& answers = "") {
    keyboard.Feed(Ctrl('Q'));
    keyboard.Feed(Ctrl('A'));
    Answer(text);
    if (replacement.empty()) keyboard.Feed(Ctrl('X'));  // clears the last replacement offered
    Answer(replacement);
    Answer(options);
    Text(answers);
    Run();
  }
  // Counts the steps from the window's first line to its current line. The walk has no end check,
  // so the current line must belong to that chain.
  int Line() {
    int n = 1;
    for (const TextLine* l = E().FirstLineOf(W()); l != W().currentLine; l = l->next) ++n;
    return n;
  }
};

TEST_F(SearchTest, FindPutsTheCursorBehindTheMatchOrOnItBackward) {
  Load({"  LDA #1", "  STA $40", "  LDA $41"});
  GoTo(1, 4);
  Find("LDA", "");
  EXPECT_EQ(Line(), 3);
  EXPECT_EQ(W().cursorCol, 6);
  Find("STA", "b");
  EXPECT_EQ(Line(), 2);
  EXPECT_EQ(W().cursorCol, 3);
  Find("lda", "BU");
  EXPECT_EQ(Line(), 1);
  EXPECT_EQ(W().cursorCol, 3);
}

TEST_F(SearchTest, GlobalStartsAtTheTopOrTheEnd) {
  Load({"X1", "X2", "X3"});
  GoTo(2, 3);
  Find("X", "G");
  EXPECT_EQ(Line(), 1);
  GoTo(2, 1);
  Find("X", "GB");
  EXPECT_EQ(Line(), 3);
  EXPECT_EQ(W().cursorCol, 1);
}

TEST_F(SearchTest, WholeWordsUseTheSearchDelimiters) {
  Load({" LDAX 1", " LDA,X", " STA LDA"});
  Find("LDA", "GW");
  EXPECT_EQ(Line(), 2);
  EXPECT_EQ(W().cursorCol, 5);
  Find("LDA", "W");
  EXPECT_EQ(Line(), 3);
  EXPECT_EQ(W().cursorCol, 9);
}

TEST_F(SearchTest, WithinTheBlockOnly) {
  Load({"X a", "b X", "X c"});
  GoTo(2, 1);
  Keys({Ctrl('K'), Ctrl('B')});
  GoTo(2, 4);
  Keys({Ctrl('K'), Ctrl('K')});
  GoTo(3, 3);
  Find("X", "L");
  EXPECT_EQ(Line(), 2);
  EXPECT_EQ(W().cursorCol, 4);
  // After this key the block no longer counts for L, and the command reports that none is defined.
  Keys({Ctrl('K'), Ctrl('H')});
  Find("X", "L");
  EXPECT_TRUE(keyboard.Saw("No block is defined"));
}

TEST_F(SearchTest, NotFoundSaysSoAndKeepsTheCursor) {
  Load({"ABC"});
  GoTo(1, 2);
  Find("Q", "G");
  EXPECT_TRUE(keyboard.Saw("Not found"));
  EXPECT_EQ(W().cursorCol, 2);
}

// An empty text ends the command before anything is remembered. Once a text was given the kind is
// kFind, even if Esc at the options prevents the search.
TEST_F(SearchTest, EscOrAnEmptyAnswerEndsTheCommand) {
  Load({"ABC"});
  keyboard.Feed(Ctrl('Q'));
  keyboard.Feed(Ctrl('F'));
  keyboard.Feed(keys::kEnter);
  Run();
  EXPECT_EQ(commands.Search().last, SearchKind::kNone);
  keyboard.Feed(Ctrl('Q'));
  keyboard.Feed(Ctrl('F'));
  Answer("B");
  keyboard.Feed(keys::kEsc);
  Run();
  EXPECT_EQ(W().cursorCol, 1);  // Esc at the options: no search
  EXPECT_EQ(commands.Search().last, SearchKind::kFind);
}

TEST_F(SearchTest, ALineEndTypedWithCtrlPMatchesAtTheEndOfALine) {
  Load({"ONE", "TWO"});
  keyboard.Feed(Ctrl('Q'));
  keyboard.Feed(Ctrl('F'));
  Text("E");
  keyboard.Feed(Ctrl('P'));
  keyboard.Feed(Ctrl('M'));
  keyboard.Feed(Ctrl('P'));
  keyboard.Feed(Ctrl('J'));
  keyboard.Feed(keys::kEnter);
  Answer("");
  Run();
  EXPECT_EQ(Line(), 1);
  EXPECT_EQ(W().cursorCol, 6);
}

TEST_F(SearchTest, TheMatchIsShownInTheStatusColourUntilTheNextKey) {
  Load({"  FIND ME"});
  keyboard.keepScreens = true;
  Find("ME", "");
  ASSERT_FALSE(keyboard.screens.empty());
  const plat::CellGrid& shown = keyboard.screens.back();
  const uint8_t status = E().Attr(kWindowStatus);
  // The first text line is on the third screen row, index 2, and columns count from 1. ME covers
  // columns 8 and 9.
  auto attr = [&](int col) { return shown[static_cast<std::size_t>(2 * plat::kScreenCols + col - 1)].attr; };
  EXPECT_EQ(attr(8), status);
  EXPECT_EQ(attr(9), status);
  EXPECT_NE(attr(7), status);
}

TEST_F(SearchTest, RepeatRunsTheLastFindAgain) {
  Load({"X", "X", "X"});
  Find("X", "");
  EXPECT_EQ(Line(), 1);
  // The cursor stands behind the previous match, so the repeated search cannot find the same X
  // again.
  Keys({Ctrl('L')});
  EXPECT_EQ(Line(), 2);
  Keys({Ctrl('L')});
  EXPECT_EQ(Line(), 3);
}

TEST_F(SearchTest, GlobalReplaceWithoutAskingLeavesTheCursorBehindTheLastReplacement) {
  Load({"A A"});
  Replace("A", "XYZ", "GN");
  EXPECT_EQ(Lines(), std::vector<std::string>{"XYZ XYZ"});
  EXPECT_EQ(W().cursorCol, 8);
  EXPECT_TRUE(W().modified);
}

// The blanks after the last line and the CR LF of the others can be
// matched but are no characters: replaced by nothing they stay, and the
// global replace goes on behind them instead of matching them again.
TEST_F(SearchTest, AnEmptyReplacementInTheLineEndEndsTheCommand) {
  Load({"A B", "C D"});
  Replace(" ", "", "GN");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"AB", "CD"}));
  EXPECT_TRUE(W().modified);

  Load({"ONE", "TWO"});
  // The Replace helper cannot type this pattern, as CR and LF each need Ctrl-P before them. The
  // only line end is behind ONE, at column 4, and the cursor stays there.
  keyboard.Feed(Ctrl('Q'));
  keyboard.Feed(Ctrl('A'));
  keyboard.Feed(Ctrl('P'));
  keyboard.Feed(Ctrl('M'));
  keyboard.Feed(Ctrl('P'));
  keyboard.Feed(Ctrl('J'));
  keyboard.Feed(keys::kEnter);
  keyboard.Feed(Ctrl('X'));
  Answer("");
  Answer("GN");
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ONE", "TWO"}));
  EXPECT_EQ(Line(), 1);
  EXPECT_EQ(W().cursorCol, 4);
}

TEST_F(SearchTest, WithoutGlobalOnlyOneMatchIsReplaced) {
  Load({"A A", "A"});
  Replace("A", "B", "N");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B A", "A"}));
}

// Each string is typed key by key at the questions. In "NA" the N skips the first match and A
// replaces the second and all later ones unasked; in "yq" the q keeps the rest as it is.
TEST_F(SearchTest, TheConfirmationKeys) {
  struct Case {
    std::string answers;
    std::string expected;
  };
  const Case cases[] = {
      {"yyyy", "B B B B"}, {"nynn", "A B A A"}, {"NA", "A B B B"}, {"yq", "B A A A"},
      {"y?n y", "B A B A"},  // other keys are ignored
  };
  for (const Case& c : cases) {
    Load({"A A A A"});
    Replace("A", "B", "G", c.answers);
    EXPECT_EQ(Lines(), std::vector<std::string>{c.expected}) << c.answers;
  }
}

// Replacements made before Esc are kept: only the first A has become B.
TEST_F(SearchTest, EscAtTheQuestionAbortsTheWholeCommand) {
  Load({"A A A"});
  keyboard.Feed(Ctrl('Q'));
  keyboard.Feed(Ctrl('A'));
  Answer("A");
  Answer("B");
  Answer("G");
  Text("y");
  keyboard.Feed(keys::kEsc);
  Run();
  EXPECT_EQ(Lines(), std::vector<std::string>{"B A A"});
  EXPECT_TRUE(keyboard.Saw("Command aborted"));
  EXPECT_TRUE(keyboard.Saw(" Replace?  (Y/N/A/Q):"));
}

// The marker sits on the y at column 4. Replacing A by LONG adds three columns, giving 7; removing
// LONG takes four away, giving 3.
TEST_F(SearchTest, ReplacementMovesMarkersAndBlockEndsRightOfTheMatch) {
  Load({"A xyz"});
  GoTo(1, 4);
  Keys({Ctrl('K'), Key::Char('1')});
  GoTo(1, 1);
  Replace("A", "LONG", "N");
  EXPECT_EQ(Lines(), std::vector<std::string>{"LONG xyz"});
  EXPECT_EQ(E().TextMarkers[1].col, 7);
  Replace("LONG", "", "GN");
  EXPECT_EQ(Lines(), std::vector<std::string>{" xyz"});
  EXPECT_EQ(E().TextMarkers[1].col, 3);
}

TEST_F(SearchTest, ReplaceWithinTheBlockOnly) {
  Load({"A A", "A A", "A A"});
  GoTo(1, 3);
  Keys({Ctrl('K'), Ctrl('B')});
  GoTo(3, 2);
  Keys({Ctrl('K'), Ctrl('K')});
  Replace("A", "B", "LN");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A B", "B B", "B A"}));
}

TEST_F(SearchTest, BackwardGlobalReplace) {
  Load({"AB AB", "AB"});
  Replace("AB", "C", "BGN");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"C C", "C"}));
  EXPECT_EQ(Line(), 1);
  EXPECT_EQ(W().cursorCol, 1);
}

TEST_F(SearchTest, ReplaceIgnoringCase) {
  Load({"lda Lda LDA"});
  Replace("LdA", "STA", "GUN");
  EXPECT_EQ(Lines(), std::vector<std::string>{"STA STA STA"});
  // Without U the lower-case text matches nothing, so the line stays as it was.
  Replace("sta", "X", "GN");
  EXPECT_EQ(Lines(), std::vector<std::string>{"STA STA STA"});
}

TEST_F(SearchTest, WholeWordReplace) {
  Load({"LDA LDAX LDA,X"});
  Replace("LDA", "STA", "GWN");
  EXPECT_EQ(Lines(), std::vector<std::string>{"STA LDAX STA,X"});
}

TEST_F(SearchTest, AReplacementThatCannotFitStopsTheCommand) {
  Load({std::string(198, 'x') + "A", "A"});
  Replace("A", "LONG", "GN");
  EXPECT_TRUE(keyboard.Saw("Line too long"));
  EXPECT_EQ(Lines()[1], "A");
}

TEST_F(SearchTest, RepeatRunsTheLastReplaceAgain) {
  Load({"A", "A"});
  Replace("A", "B", "N");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B", "A"}));
  // No answers are queued: text, replacement and options all come from the previous command.
  Keys({Ctrl('L')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"B", "B"}));
}

TEST_F(SearchTest, NoMatchForReplaceSaysNotFound) {
  Load({"ABC"});
  Replace("Q", "B", "GN");
  EXPECT_TRUE(keyboard.Saw("Not found"));
  EXPECT_FALSE(W().modified);
}

}  // namespace
}  // namespace tarn::testing
