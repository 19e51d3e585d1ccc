/*
 * Checks SearchText, which carries a LineMatcher from line to line through a linked chain of text
 * lines. The fixture builds four lines, and its Find helper packs matcher, direction, block and
 * start position into a request and checks the outcome. The tests cover where a search starts and
 * stops, how a block limits it and how a callback aborts it. LineIndex turns the line found into
 * an index from 0, while columns count from 1.
 */
#include "editor/search_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/file_reading.h"

namespace tarn {
namespace {

class SearchLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* text[] = {"  LDA #1", "  STA $40", "  LDA $41", "END"};
    TextLine* tail = nullptr;
    for (const char* chars : text) {
      // One column more than the text needs is asked for. Only the characters are copied, not the
      // terminating zero, which would count as text.
      TextLine* line = memory.NewLine(static_cast<int>(std::strlen(chars)) + 1);
      std::memcpy(LineChars(line), chars, std::strlen(chars));
      LinkLineAfter(tail, line);
      tail = line;
      lines.push_back(line);
    }
  }
  // The chain owns the lines, and freeing it from its first line releases all of them; the vector
  // only holds pointers for the tests.
  ~SearchLinesTest() override { memory.FreeChain(lines.front()); }

  // Checks the outcome itself, so the position returned means something only when kFound was
  // expected. The last member of the request is empty: these searches cannot be aborted.
  LinePosition Find(const std::string& pattern, SearchOptions options, LinePosition start,
                    const SearchBlock* block = nullptr, SearchOutcome expect = SearchOutcome::kFound) {
    const LineMatcher matcher(pattern, options);
    SearchRequest request{&matcher, options.backward, block, start, nullptr};
    LinePosition found;
    EXPECT_EQ(SearchText(request, &found), expect) << pattern;
    return found;
  }

  int LineIndex(const TextLine* line) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return static_cast<int>(i);
    return -1;
  }

  LineMemory memory;
  std::vector<TextLine*> lines;
};

TEST_F(SearchLinesTest, ForwardContinuesOnTheFollowingLinesFromColumnOne) {
  LinePosition p = Find("LDA", {}, {lines[0], 4});
  EXPECT_EQ(LineIndex(p.line), 2);
  EXPECT_EQ(p.col, 3);
  p = Find("LDA", {}, {lines[0], 3});
  EXPECT_EQ(LineIndex(p.line), 0);
  Find("LDA", {}, {lines[2], 4}, nullptr, SearchOutcome::kNotFound);
}

TEST_F(SearchLinesTest, BackwardLooksAtWholePrecedingLines) {
  SearchOptions b;
  b.backward = true;
  LinePosition p = Find("LDA", b, {lines[2], 2});
  EXPECT_EQ(LineIndex(p.line), 0);
  EXPECT_EQ(p.col, 3);
  // Column 0 leaves nothing of the starting line to search.
  p = Find("$40", b, {lines[3], 0});
  EXPECT_EQ(LineIndex(p.line), 1);
  EXPECT_EQ(p.col, 7);
}

TEST_F(SearchLinesTest, ALineEndInThePatternMatchesAcrossLines) {
  LinePosition p = Find("$40\r\n", {}, {lines[0], 1});
  EXPECT_EQ(LineIndex(p.line), 1);
  Find("END\r\n", {}, {lines[0], 1}, nullptr, SearchOutcome::kNotFound);  // the last line ends in blanks
}

TEST_F(SearchLinesTest, WithinTheBlockOnlyMatchesStartingInsideCount) {
  SearchOptions l;
  l.local = true;
  const SearchBlock block{{lines[0], 4}, {lines[2], 3}};
  // The LDA of line 0 starts before the block; the one of line 2 at its end.
  LinePosition p = Find("LDA", l, block.begin, &block);
  EXPECT_EQ(LineIndex(p.line), 2);
  // A match may start on the block's end column but not behind it: with the end at 3 the LDA at
  // column 3 counts, with 2 it does not.
  const SearchBlock shorter{{lines[0], 4}, {lines[2], 2}};
  Find("LDA", l, shorter.begin, &shorter, SearchOutcome::kNotFound);
  Find("END", l, shorter.begin, &shorter, SearchOutcome::kNotFound);  // past the block's last line
  // Backward, an occurrence must end before the start column, and the LDA
  // of line 0 starts before the block.
  l.backward = true;
  p = Find("STA", l, {block.end.line, block.end.col - 1}, &block);
  EXPECT_EQ(LineIndex(p.line), 1);
  Find("LDA", l, {block.end.line, block.end.col - 1}, &block, SearchOutcome::kNotFound);
  const SearchBlock wide{{lines[0], 3}, {lines[2], 9}};
  p = Find("LDA", l, {wide.end.line, wide.end.col - 1}, &wide);
  EXPECT_EQ(LineIndex(p.line), 2);
}

TEST_F(SearchLinesTest, TheAbortKeyEndsTheSearch) {
  const LineMatcher matcher("NOWHERE", {});
  int polls = 0;
  // The callback asks for the abort on its third call, which has to come before the four lines are
  // used up, or the result would be kNotFound.
  SearchRequest request{&matcher, false, nullptr, {lines[0], 1}, [&] { return ++polls == 3; }};
  LinePosition found;
  EXPECT_EQ(SearchText(request, &found), SearchOutcome::kAborted);
}

}  // namespace
}  // namespace tarn
