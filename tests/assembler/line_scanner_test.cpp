// The one-pass scan of a raw line against the three steps it replaces for
// lines read from files (and which stored macro body lines still take):
// normalising, splitting and building the pattern.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "assembler/assembly_progress.h"
#include "assembler/line_scanner.h"
#include "assembler/source_input.h"

namespace tarn {
namespace {

// SourceInput needs an opener to be constructed. The comparison only splits single lines, so a
// default result is enough here.
class NoIncludes final : public IncludeOpener {
 public:
  IncludeOpenResult Open(const std::string&) override { return {}; }
};

// The three steps, and the scan, on one raw line; "" when they agree.
class ScanComparison {
 public:
  ScanComparison() : input_(text_, includes_, progress_) { input_.StartAssembly("T.ASM"); }

  // Returns the name of the first part that differs. Parts are compared in the order they are
  // derived, normalised text first, then fields, then pattern and operands, so the name points at
  // the earliest step that went astray.
  std::string Compare(std::string_view raw) {
    // The steps.
    SourceLine line;
    // The normalised length has to be stored in the line before SplitLine runs, as the split works
    // on that text. The fields are views into the line's buffer, so the line must stay alive until
    // the last comparison.
    const NormalisedLine normal = NormaliseScan(raw, line.normalChars);
    line.normalLength = normal.length;
    const SplitFields fields = input_.SplitLine(line);
    FixedName pattern = FixedName::From("");
    ParameterList parameters;
    // A word longer than a name can hold never reaches BuildPattern, so pattern and parameters
    // stay empty. The scan must report the same condition through wordTooLong.
    const bool tooLong = fields.hasOperation && fields.word.size() > static_cast<std::size_t>(kNameChars);
    PatternError error = PatternError::kNone;
    if (fields.hasOperation && !tooLong) error = BuildPattern(fields.word, fields.operands, pattern, parameters);
    // The scan.
    char out[kNormalChars];
    ScannedLine scanned;
    FixedName scanPattern = FixedName::From("");
    ParameterList scanParameters;
    // The scan gets its own buffer, pattern and parameters, so nothing left by the steps can hide
    // a value it failed to set.
    ScanLine(raw, out, scanned, scanPattern, scanParameters);

    const std::string_view normalText(line.normalChars, static_cast<std::size_t>(normal.length));
    const std::string_view scanText(out, static_cast<std::size_t>(scanned.normal.length));
    if (normalText != scanText) return "normalised text";
    if (normal.closed != scanned.normal.closed || normal.nul != scanned.normal.nul || normal.tab != scanned.normal.tab)
      return "line flags";
    const SplitFields& got = scanned.fields;
    // The two sets of views point into different buffers, so positions are compared as distances
    // from each buffer's start. An empty view may have no useful data pointer and counts as 0.
    auto offset = [](std::string_view view, const char* base) { return view.empty() ? 0 : view.data() - base; };
    if (got.hasLabel != fields.hasLabel || got.label != fields.label || got.labelLength != fields.labelLength ||
        offset(got.label, out) != offset(fields.label, line.normalChars))
      return "label";
    if (got.hasOperation != fields.hasOperation || got.word != fields.word ||
        offset(got.word, out) != offset(fields.word, line.normalChars))
      return "operation word";
    if (got.operands != fields.operands) return "operand field";
    // Without an operation word the steps build no pattern, so there is nothing further to
    // compare.
    if (!fields.hasOperation) return "";
    if (scanned.wordTooLong != tooLong) return "word length";
    if (tooLong) return "";
    if (scanned.patternError != error) return "pattern error";
    if (error == PatternError::kBraceNotFound) return "";  // fails: the pattern is not used
    // The length is given explicitly, so the name needs no terminator to be printed.
    if (!(scanPattern == pattern)) return "pattern " + std::string(scanPattern.text, kNameChars);
    if (scanParameters.count != parameters.count) return "operand count";
    for (int k = 0; k < parameters.count; ++k)
      if (scanParameters.slots[k].View() != parameters.slots[k].View()) return "operand " + std::to_string(k);
    return "";
  }

 private:
  // input_ is built from the three members above it. Members are constructed in the order of
  // declaration, so it must stay last.
  MemoryLineSource text_;
  NoIncludes includes_;
  SilentProgress progress_;
  SourceInput input_;
};

struct ScanCase {
  const char* name;
  std::string raw;
};

// GoogleTest finds this function by its name and argument type and uses it to print a parameter.
// The name is printed because the raw line can hold NULs and tabs.
void PrintTo(const ScanCase& scanCase, std::ostream* out) { *out << scanCase.name; }

class ScansAsTheSteps : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScansAsTheSteps, Line) {
  ScanComparison comparison;
  EXPECT_EQ(comparison.Compare(GetParam().raw), "") << GetParam().raw;
}

// These lines sit on the edges where the scan and the steps could part: words of 16 and 17
// letters, operand lists long enough to fill the parameter slots, and runs of 160 or 200
// characters that overrun the normalised buffer inside an operand, a word or a string.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScansAsTheSteps,
    ::testing::Values(ScanCase{"Empty", ""}, ScanCase{"Comment", "* a comment"},
                      ScanCase{"LabelAlone", "LOOP"}, ScanCase{"LabelColon", "LOOP:LDA #1"},
                      ScanCase{"LongLabel", "VERYLONGLABELNAME123 NOP"},
                      ScanCase{"Indexed", " lda 5,x ; five"}, ScanCase{"IndexOnly", " LDA ,X"},
                      ScanCase{"Braced", " ldx #{ d00001 > 2 }"}, ScanCase{"BraceNotClosed", " LDA {1+2"},
                      ScanCase{"Strings", " DB 'Ab',\"c d\",'e"}, ScanCase{"StringInLabel", "A'x y' NOP"},
                      ScanCase{"MarkerLine", "$MACROEND"}, ScanCase{"DotLine", ".LDA #1"},
                      ScanCase{"TwoBlanks", "LABEL  \t  NOP"}, ScanCase{"DigitFirst", "1ABC DEF"},
                      ScanCase{"WordTooLong", " ABCDEFGHIJKLMNOPQ 1"},
                      ScanCase{"WordOf16", " ABCDEFGHIJKLMNOP 1"},
                      ScanCase{"OperandTooLong", " LDA #ABCDEFGHIJKLMNOPQ"},
                      ScanCase{"ManyOperands", " DB 1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,"
                                               "1,2,3,4,5,6,7,8,9,0,1,2,3,{4},'5',6"},
                      ScanCase{"FortyThenBrace", " DB " + std::string(80, ',') + "{1}"},
                      ScanCase{"FillsTheBuffer", " DB " + std::string(160, '1')},
                      ScanCase{"WordFillsTheBuffer", " " + std::string(200, 'A')},
                      ScanCase{"StringFillsTheBuffer", " DB '" + std::string(200, 'a') + "'"},
                      ScanCase{"Nul", std::string(" NOP\0X", 6)}, ScanCase{"Tabs", "\tLDA\t#1\t;\tx"}),
    [](const auto& info) { return std::string(info.param.name); });

// Random lines over the characters that steer the three steps.
std::string RandomSoup(std::mt19937& random) {
  // The NUL is built with a count, because a "\0" literal would become an empty string. The runs
  // of 40 letters and 30 blanks let a few pieces reach the end of the buffer.
  static const std::string kPieces[] = {"A", "b", "X", "x", "1", "$", " ", "  ", "\t", ",", "#", "@", "<", ">",
                                        "{", "}", "'", "\"", ";", ":", "*", ".", "%", "+", "LDA", " DB ",
                                        "LOOP", " ", ",X", "{C+1}", "'ab'", std::string(1, '\0'), "\r",
                                        "ABCDEFGHIJKLMNOPQRS", std::string(40, 'z'), std::string(30, ' ')};
  std::string line;
  // Between 0 and 39 pieces, so empty lines occur too.
  const std::size_t pieces = random() % 40;
  for (std::size_t i = 0; i < pieces; ++i) line += kPieces[random() % std::size(kPieces)];
  return line;
}

// Label, blanks, word and operands, as statements are written.
std::string RandomStatement(std::mt19937& random) {
  // Empty entries leave a part out: two labels in ten are missing, and an empty blank joins the
  // label to the word or the word to its operands. The words include one of 16 letters and one of
  // 17.
  static const char* const kLabels[] = {"", "", "LOOP", "loop:", "A", "B1:", "ABCDEFGHIJKLMNOPQR", "$", ".", "1"};
  static const char* const kBlanks[] = {" ", "  ", "\t", " \t ", ""};
  static const char* const kWords[] = {"LDA", "db", "Brset", "X", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ", "NOP", ""};
  static const char* const kOperands[] = {"#$12", "5", ",", "x", "X", "{C+1}", "{ C + 1 }", "{(A+3)*4}", "'AB'",
                                          "\"a b\"", "<$40", ">", "@7", "#", "%101", "ABCDEFGHIJKLMNOPQ", " ",
                                          "\t", "{", "}", ";c", "'", "{'A'}"};
  std::string line = kLabels[random() % std::size(kLabels)];
  line += kBlanks[random() % std::size(kBlanks)];
  line += kWords[random() % std::size(kWords)];
  line += kBlanks[random() % std::size(kBlanks)];
  const std::size_t operands = random() % 12;
  for (std::size_t i = 0; i < operands; ++i) line += kOperands[random() % std::size(kOperands)];
  // About one line in four gets a trailing comment, sometimes with no blank before the semicolon.
  if (random() % 4 == 0) line += kBlanks[random() % std::size(kBlanks)] + std::string("; comment\t") ;
  return line;
}

std::string RandomLine(std::mt19937& random) { return random() % 2 ? RandomSoup(random) : RandomStatement(random); }

TEST(ScanLine, RandomLinesAsTheSteps) {
  // The seed is fixed and the standard defines the generator's output, so each run tests the same
  // lines and a difference can be reproduced. The helpers take remainders of raw numbers; the
  // standard distributions may give other results from one library to another.
  std::mt19937 random(2026);
  ScanComparison comparison;
  int differences = 0;
  // Stops after five differences, so a broken scan does not flood the report.
  for (int i = 0; i < 200000 && differences < 5; ++i) {
    const std::string raw = RandomLine(random);
    const std::string difference = comparison.Compare(raw);
    if (difference.empty()) continue;
    ++differences;
    ADD_FAILURE() << difference << " differs for [" << raw << "]";
  }
}

}  // namespace
}  // namespace tarn
