/*
 * Checks how a typed line becomes command tokens: it is cut to 80 characters, split at separators,
 * and its tokens are upper-cased and shortened to 16 characters. A helper turns the result and its
 * count into a plain list that the table cases compare whole. The limits on line length and token
 * count have tests of their own.
 */
#include "commands/tokenizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zev {
namespace {

std::vector<std::string> TokensOf(const std::string& line) {
  const CommandTokens tokens = Tokenize(line);
  return {tokens.text.begin(), tokens.text.begin() + tokens.count};
}

struct TokenCase {
  const char* line;
  std::vector<std::string> tokens;
};

class TokenizeTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeTest, CutsLineIntoUpperCaseTokens) {
  EXPECT_EQ(TokensOf(GetParam().line), GetParam().tokens) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TokenizeTest,
    ::testing::Values(
        TokenCase{"", {}},
        TokenCase{"   \t  ", {}},
        TokenCase{"mm 200 1,2", {"MM", "200", "1", "2"}},
        TokenCase{"EVAL 5+3", {"EVAL", "5+3"}},
        TokenCase{"eval 10 + 20", {"EVAL", "10", "+", "20"}},
        TokenCase{"  go\t200  ", {"GO", "200"}},
        TokenCase{"MM 200,,,  12", {"MM", "200", "12"}},
        // #, parentheses and other punctuation only separate.
        TokenCase{"LDA #(10)", {"LDA", "10"}},
        // These characters belong to tokens.
        TokenCase{"x .:\\@*/-+$!%_", {"X", ".:\\@*/-+$!%_"}},
        TokenCase{"load c:\\dir\\prog.s19", {"LOAD", "C:\\DIR\\PROG.S19"}},
        // Only the first 16 characters of a token are kept.
        TokenCase{"LOAD abcdefghijklmnopqrst", {"LOAD", "ABCDEFGHIJKLMNOP"}},
        TokenCase{"symbol verylongsymbolname1 5", {"SYMBOL", "VERYLONGSYMBOLNA", "5"}}));

TEST(TokenizeTest, KeepsOnlyTheFirst80Characters) {
  // Column 80 is the last 'A'; what follows it is lost.
  const std::string line = "MM " + std::string(76, '1') + "A" + "BCDEF 12";
  const CommandTokens tokens = Tokenize(line);
  ASSERT_EQ(tokens.count, 2);
  EXPECT_EQ(tokens.text[1], std::string(16, '1'));
  EXPECT_EQ(CutCommandLine(line).size(), 80u);

  // The A stands in column 80 and the B in column 81, so the cut goes through the token and leaves
  // "A".
  const CommandTokens split = Tokenize(std::string(79, ' ') + "AB");
  ASSERT_EQ(split.count, 1);
  EXPECT_EQ(split.text[0], "A");
}

// The 41 pairs make 82 characters; the first 80 hold exactly 40 tokens.
TEST(TokenizeTest, KeepsAtMostFortyTokens) {
  std::string line;
  for (int i = 0; i < 41; ++i) line += "1 ";
  EXPECT_EQ(Tokenize(line).count, 40);
}

}  // namespace
}  // namespace zev
