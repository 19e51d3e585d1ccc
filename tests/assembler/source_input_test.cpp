// Reading and normalising source lines, splitting label and operation, and
// reducing the operand field to its table pattern.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/line_source.h"
#include "assembler/operation_table.h"
#include "assembler/pattern_builder.h"
#include "assembler/source_input.h"

namespace tarn {
namespace {

// The buffer has no terminator, so the text is built from the returned length. ok, when given,
// receives the function's result, which is false for an unclosed string.
std::string Normalised(std::string_view raw, bool* ok = nullptr) {
  char out[kNormalChars];
  int length = 0;
  bool closed = NormaliseLine(raw, out, length);
  if (ok != nullptr) *ok = closed;
  return std::string(out, static_cast<std::size_t>(length));
}

struct NormalCase {
  const char* raw;
  const char* normal;
};

class Normalises : public ::testing::TestWithParam<NormalCase> {};

TEST_P(Normalises, Line) {
  bool ok = false;
  EXPECT_EQ(Normalised(GetParam().raw, &ok), GetParam().normal);
  EXPECT_TRUE(ok);
}

// Outside strings, tabs and runs of blanks become one blank, letters become upper case and a
// comment is cut off; " nop" also shows that a final blank is added. Inside a string, case, blanks
// and ';' are kept, and the marks come out as '"' to open and '\'' to close, whichever the source
// used.
INSTANTIATE_TEST_SUITE_P(
    Lines, Normalises,
    ::testing::Values(NormalCase{"loop\tlda  #1   ; comment", "LOOP LDA #1 "},
                      NormalCase{" nop", " NOP "}, NormalCase{"* comment ; with 'quote", ""},
                      NormalCase{"; only a comment", ""}, NormalCase{"", ""},
                      NormalCase{" db 'a;b  c',\"x\"", " DB \"a;b  c',\"x' "},
                      NormalCase{" db 'it\" x", " DB \"it' X "},  // either mark closes
                      NormalCase{"\t\t", " "}));

TEST(Normalise, UnclosedStringIsReported) {
  bool ok = true;
  Normalised(" LDA #'a", &ok);
  EXPECT_FALSE(ok);
}

// The raw line has 304 characters, so the result must fill the buffer exactly and not run past it.
TEST(Normalise, StopsAfter150Characters) {
  std::string raw = " DB " + std::string(300, '1');
  std::string normal = Normalised(raw);
  EXPECT_EQ(normal.size(), static_cast<std::size_t>(kNormalChars));
}

// One operand field with the pattern it must give and the operand texts in source order; the list
// is empty when the field has no operands.
struct PatternCase {
  const char* word;
  const char* operands;
  const char* pattern;
  std::vector<std::string> parameters;
};

class Reduces : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Reduces, ToPattern) {
  FixedName pattern;
  ParameterList parameters;
  ASSERT_EQ(BuildPattern(GetParam().word, GetParam().operands, pattern, parameters),
            PatternError::kNone);
  // Compares all 16 characters, so the blanks that fill up a short pattern such as "NOP" are
  // checked as well.
  EXPECT_EQ(std::string(pattern.text, kNameChars),
            std::string(FixedName::From(GetParam().pattern).text, kNameChars));
  std::vector<std::string> got;
  for (int k = 0; k < parameters.count; ++k) got.emplace_back(parameters.slots[k].View());
  EXPECT_EQ(got, GetParam().parameters);
}

// The fields end in a blank, as normalised lines do. In "# 5 " the inner blank stays in the
// pattern, giving "LDA # ^". For FCB, the word and its blank take 4 characters and six "^," pairs
// the other 12, which makes 16; all nine operands are still collected, since the cut affects the
// pattern only.
INSTANTIATE_TEST_SUITE_P(
    Fields, Reduces,
    ::testing::Values(
        PatternCase{"LDA", "#$FF ", "LDA #^", {"$FF"}},
        PatternCase{"LDA", ",X ", "LDA ,X", {}},
        PatternCase{"LDA", "5,X ", "LDA ^,X", {"5"}},
        PatternCase{"LDA", "<LBL+1,X ", "LDA <^,X", {"LBL+1"}},
        PatternCase{"BRSET", "3,$00,* ", "BRSET ^,^,^", {"3", "$00", "*"}},
        PatternCase{"LDA", "{ 1 + 2 },X ", "LDA ^,X", {"{1+2}"}},
        PatternCase{"DB", "\"a b',1 ", "DB ^,^", {"\"a b'", "1"}},
        PatternCase{"LDA", "# 5 ", "LDA # ^", {"5"}},
        PatternCase{"LDA", "XX ", "LDA ^", {"XX"}},
        PatternCase{"NOP", "", "NOP", {}},
        // More operands than the longest DB row: the pattern is cut at 16.
        PatternCase{"FCB", "1,2,3,4,5,6,7,8,9 ", "FCB ^,^,^,^,^,^,",
                    {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        PatternCase{"MACRO", "NAME A,B,C,D,E,F ", "MACRO ^ ^,^,^,^,",
                    {"NAME", "A", "B", "C", "D", "E", "F"}}));

// "DB " takes 3 characters and seven '^' with six commas take 13, exactly 16, so any longer list
// gives the same pattern as seven operands.
TEST(PatternBuilder, LongDataListsMatchTheSevenOperandRow) {
  FixedName pattern;
  ParameterList parameters;
  std::string field;
  // With the 9 added below, the field has 46 operands, six more than the list can hold.
  for (int i = 0; i < 45; ++i) field += std::to_string(i % 10) + ",";
  field += "9 ";
  ASSERT_EQ(BuildPattern("DB", field, pattern, parameters), PatternError::kNone);
  EXPECT_EQ(parameters.count, kMaxParameters);  // no more than 40 are collected
  int row = LookupOperation(pattern);
  ASSERT_NE(row, 0);
  EXPECT_EQ(OperationRow(row).form, FormCode::kDefineBytes);
}

// The first operand has 17 letters: the error is reported, yet its first 16, A to P, are stored.
// The same list serves each call because BuildPattern resets the count.
TEST(PatternBuilder, Errors) {
  FixedName pattern;
  ParameterList parameters;
  EXPECT_EQ(BuildPattern("LDA", "#ABCDEFGHIJKLMNOPQ ", pattern, parameters),
            PatternError::kOperandTooLong);
  EXPECT_EQ(parameters.slots[0].View(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(BuildPattern("LDA", "#{1+2 ", pattern, parameters), PatternError::kBraceNotFound);
  // An operand of exactly 16 characters is fine.
  EXPECT_EQ(BuildPattern("LDA", "#ABCDEFGHIJKLMNOP ", pattern, parameters), PatternError::kNone);
}

// SourceInput needs an opener to be constructed; this one answers every request with a default
// result.
class NoIncludes final : public IncludeOpener {
 public:
  IncludeOpenResult Open(const std::string&) override { return {}; }
};

// One raw line with the fields expected from it, split either normally or while conditional
// assembly is skipping lines.
struct SplitCase {
  const char* raw;
  bool skipping;
  const char* label;  // "" for none
  const char* word;   // "" for none
  const char* operands;
};

class Splits : public ::testing::TestWithParam<SplitCase> {};

// The line is normalised straight into the SourceLine and handed to SplitLine, so nothing is read
// from the line source.
TEST_P(Splits, Line) {
  MemoryLineSource text;
  NoIncludes includes;
  SilentProgress progress;
  SourceInput input(text, includes, progress);
  input.StartAssembly("T.ASM");
  // ElseIf is called with no IF before it, as a short way into the skipping state.
  if (GetParam().skipping) {
    input.ElseIf();  // skipping on
  }
  SourceLine line;
  line.raw = {};
  NormaliseLine(GetParam().raw, line.normalChars, line.normalLength);
  SplitFields fields = input.SplitLine(line);
  // An absent label or operation is turned into "", so one table of plain strings covers both
  // cases.
  EXPECT_EQ(fields.hasLabel ? std::string(fields.Label()) : "", GetParam().label);
  EXPECT_EQ(fields.hasOperation ? std::string(fields.word) : "", GetParam().word);
  EXPECT_EQ(std::string(fields.operands), GetParam().operands);
}

// A label ends at a colon or a blank and is cut to 16 characters, so VERYLONGLABELNAME123 gives
// VERYLONGLABELNAM. A leading '$' or '.' marks a directive and is not part of the word. While
// skipping, only such marked lines still yield an operation: "$ENDIF" is seen, but " ENDIF" and
// "LABEL NOP" give no fields at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, Splits,
    ::testing::Values(SplitCase{"LOOP: LDA #1", false, "LOOP", "LDA", "#1 "},
                      SplitCase{"LOOP:LDA #1", false, "LOOP", "LDA", "#1 "},
                      SplitCase{"LOOP LDA", false, "LOOP", "LDA", ""},
                      SplitCase{"ALONE", false, "ALONE", "", ""},
                      SplitCase{"VERYLONGLABELNAME123 NOP", false, "VERYLONGLABELNAM", "NOP", ""},
                      SplitCase{" NOP", false, "", "NOP", ""},
                      SplitCase{"$IF DEBUG", false, "", "IF", "DEBUG "},
                      SplitCase{"$ENDIF", true, "", "ENDIF", ""},
                      SplitCase{".NOLIST", true, "", "NOLIST", ""},
                      SplitCase{" ENDIF", true, "", "", ""},
                      SplitCase{"LABEL NOP", true, "", "", ""}));

// Ctrl-Z (0x1A) ends the text, so what follows it is not a line, not even an empty one.
TEST(MemoryLineSource, SplitsDosAndUnixLinesAndStopsAtCtrlZ) {
  MemoryLineSource source("one\r\ntwo\nthree\r\n\x1A garbage\n");
  std::vector<std::string> lines;
  for (auto line = source.FirstLineOf(); line != nullptr; line = source.NextLine(line))
    lines.emplace_back(source.LineChars(line), static_cast<std::size_t>(source.LineLength(line)));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
  // Empty text has no lines at all, rather than one empty line.
  MemoryLineSource empty("");
  EXPECT_EQ(empty.FirstLineOf(), nullptr);
  // A last line without a line end still counts.
  MemoryLineSource last("a\nb");
  EXPECT_EQ(last.LineCount(), 2u);
}

}  // namespace
}  // namespace tarn
