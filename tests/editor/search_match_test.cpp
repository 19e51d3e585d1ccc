/*
 * Checks the matching within a single line: parsing the option letters, the delimiter set and
 * LineMatcher's two search directions. The Searched helper first turns a line into the text the
 * matcher works on, with CR LF behind it or, for the last line, blanks. Results are columns
 * counted from 1, and 0 means no match.
 */
#include "editor/search_match.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

std::string Searched(std::string_view chars, bool lastLine = false) {
  std::string out;
  BuildSearchedText(out, chars, static_cast<int>(chars.size()), lastLine);
  return out;
}

TEST(SearchOptionsTest, LettersInEitherCaseOthersIgnored) {
  const SearchOptions all = ParseSearchOptions("bGlNuW");
  EXPECT_TRUE(all.backward && all.global && all.local && all.noConfirm && all.ignoreCase && all.wholeWords);
  // Unknown characters neither fail nor set anything, so the result equals the default options.
  EXPECT_EQ(ParseSearchOptions("x1 ?"), SearchOptions{});
  SearchOptions g;
  g.global = true;
  EXPECT_EQ(ParseSearchOptions("g"), g);
}

TEST(SearchDelimitersTest, TheThirtyFourCharacters) {
  EXPECT_EQ(kSearchDelimiters.size(), 34u);
  for (char c : kSearchDelimiters) EXPECT_TRUE(IsSearchDelimiter(static_cast<uint8_t>(c))) << c;
  // Underscore and backquote are not delimiters, so like letters and digits they do not bound a
  // whole word.
  for (char c : std::string("AZaz09_`")) EXPECT_FALSE(IsSearchDelimiter(static_cast<uint8_t>(c))) << c;
}

TEST(LineMatcherTest, ForwardFromAColumn) {
  const LineMatcher m("LDA", {});
  // LDA covers columns 2 to 4 and 9 to 11. With CR LF the searched text has 13 characters.
  const std::string text = Searched(" LDA #1 LDA");
  EXPECT_EQ(m.FindForward(text, 1), 2);
  EXPECT_EQ(m.FindForward(text, 2), 2);
  // The start column limits where a match begins: from 3 the first LDA is already missed.
  EXPECT_EQ(m.FindForward(text, 3), 9);
  EXPECT_EQ(m.FindForward(text, 10), 0);
  EXPECT_EQ(LineMatcher("lda", {}).FindForward(text, 1), 0);
}

TEST(LineMatcherTest, BackwardEndsAtOrBeforeTheColumn) {
  const LineMatcher m("LDA", {});
  const std::string text = Searched(" LDA #1 LDA");
  EXPECT_EQ(m.FindBackward(text, 13), 9);
  EXPECT_EQ(m.FindBackward(text, 11), 9);
  // The column limits where a match ends. The second LDA ends at 11, so 10 leaves only the first,
  // and 3 cuts that one off too.
  EXPECT_EQ(m.FindBackward(text, 10), 2);
  EXPECT_EQ(m.FindBackward(text, 3), 0);
}

TEST(LineMatcherTest, IgnoreCaseFoldsOnlyLetters) {
  SearchOptions u;
  u.ignoreCase = true;
  EXPECT_EQ(LineMatcher("lda", u).FindForward(Searched("  Lda"), 1), 3);
  EXPECT_EQ(LineMatcher("lda", u).FindBackward(Searched("  Lda"), 7), 3);
  // The two brackets differ by 0x20, just as the two cases of a letter do, so folding must test
  // for letters first.
  EXPECT_EQ(LineMatcher("[", u).FindForward(Searched("{["), 1), 2);  // '{' is not '[' upper-cased
}

// Both neighbours of a match must be delimiters or the edge of the text. A refused occurrence must
// not end the search: in "LDAXLDA LDA" those at 1 and 5 touch the X, and 9 is the answer from
// either direction.
TEST(LineMatcherTest, WholeWordsUseTheSearchDelimiters) {
  SearchOptions w;
  w.wholeWords = true;
  const LineMatcher m("LDA", w);
  struct Case {
    const char* line;
    bool last;
    int forward;   // from column 1
    int backward;  // from the end
  };
  const Case cases[] = {
      {" LDAX 1", false, 0, 0},
      {" LDA,X", false, 2, 2},
      {" STA LDA", false, 6, 6},   // at the end of a line: CR follows
      {" STA LDA", true, 6, 6},    // the last line: blanks follow
      {"LDA", true, 1, 1},
      {"XLDA LDA", false, 6, 6},
      {"LDA_X", false, 0, 0},      // '_' is a word character here
      {"(LDA)", false, 2, 2},
      {"LDAXLDA LDA", false, 9, 9},
  };
  for (const Case& c : cases) {
    const std::string text = Searched(c.line, c.last);
    EXPECT_EQ(m.FindForward(text, 1), c.forward) << c.line;
    EXPECT_EQ(m.FindBackward(text, static_cast<int>(text.size())), c.backward) << c.line;
  }
}

// The line end is part of the searched text, so X at column 3 is followed by CR LF. On the last
// line blanks stand there instead.
TEST(LineMatcherTest, ALineEndTypedWithCtrlPMatchesAtTheEndOfAnyLineButTheLast) {
  const LineMatcher m("X\r\n", {});
  EXPECT_EQ(m.FindForward(Searched("ABX"), 1), 3);
  EXPECT_EQ(m.FindForward(Searched("ABX", true), 1), 0);
}

TEST(LineMatcherTest, AnOccurrenceMustLieWhollyInTheSearchedText) {
  const LineMatcher m("AB  X", {});
  EXPECT_EQ(m.FindForward(Searched("AB", true), 1), 0);
  // B is the last character of the line, so this match at column 2 takes in two of the blanks
  // added behind it.
  EXPECT_EQ(LineMatcher("B  ", {}).FindForward(Searched("AB", true), 1), 2);
}

}  // namespace
}  // namespace tarn
