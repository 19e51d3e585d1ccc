// Operand values: number bases, the location counter, strings, labels with
// their fall-backs, and braced expressions with their precedence quirks.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assembler/expressions.h"
#include "assembler/operand_texts.h"

namespace tarn {
namespace {

// Stands in for the assembler's symbol table. Names are matched by their trimmed text, so the map
// keys are written without padding and the match is case-sensitive. A miss leaves the caller's
// value untouched.
class TableSymbols final : public SymbolLookup {
 public:
  std::map<std::string, uint16_t> values;
  bool FindSymbol(const FixedName& name, uint16_t& value) const override {
    auto at = values.find(std::string(name.Trimmed()));
    if (at == values.end()) return false;
    value = at->second;
    return true;
  }
};

struct Evaluation {
  bool ok;
  uint16_t value;
  const char* errorText;
};

// Builds a fresh evaluator for each call, so no error flag, text or string carries over from one
// operand to the next. The default base is 16, which is why a plain "10" gives 16 in the tables
// below. The error text is returned as a bare pointer and read after the evaluator is gone, so it
// must point at text that lives longer than the evaluator.
Evaluation Evaluate(const std::string& text, TableSymbols& symbols, int base = 16,
                    uint16_t location = 0x0234, unsigned expansion = 0) {
  OperandEvaluator evaluator(symbols);
  evaluator.base = base;
  evaluator.location = location;
  evaluator.expansionCounter = expansion;
  ParameterText slot;
  slot.Assign(text);
  bool ok = evaluator.EvaluateOperand(slot);
  return {ok, evaluator.value, evaluator.errorText};
}

struct ValueCase {
  const char* text;
  uint16_t value;
};

class Evaluates : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Evaluates, ToValue) {
  TableSymbols symbols;
  symbols.values = {{"LABEL", 0x0100}, {"DDRB", 0x0077}};
  Evaluation e = Evaluate(GetParam().text, symbols);
  ASSERT_TRUE(e.ok) << GetParam().text << ": " << (e.errorText ? e.errorText : "(no text)");
  EXPECT_EQ(e.value, GetParam().value) << GetParam().text;
}

// With base 16 in force, a prefix or a suffix picks another base for one number: 101Q is binary,
// 4+1 = 5, and {@17} is octal, 8+7 = 15. The largest value accepted is 0xFFFF, written here in
// hexadecimal and in decimal.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Evaluates,
    ::testing::Values(ValueCase{"10", 16}, ValueCase{"!10", 10}, ValueCase{"10T", 10},
                      ValueCase{"$0A", 10}, ValueCase{"%101", 5}, ValueCase{"101Q", 5},
                      ValueCase{"17O", 15}, ValueCase{"{@17}", 15}, ValueCase{"0FFH", 255},
                      ValueCase{"$FFFF", 0xFFFF}, ValueCase{"!65535", 0xFFFF},
                      // A suffix overrides a prefix.
                      ValueCase{"$10T", 10}, ValueCase{"%11H", 0x11}));

// The star is the location counter where a term is expected and multiplication between terms:
// {*+2} is 0x0234+2, {2*3} is 6 and {*-*} is 0. LABEL+1 has no braces and still works, because a
// term that fails is tried again as an expression.
INSTANTIATE_TEST_SUITE_P(
    LocationAndSymbols, Evaluates,
    ::testing::Values(ValueCase{"$", 0x0234}, ValueCase{"*", 0x0234}, ValueCase{"{*+2}", 0x0236},
                      ValueCase{"{2*3}", 6}, ValueCase{"{*-*}", 0}, ValueCase{"LABEL", 0x0100},
                      ValueCase{"LABEL+1", 0x0101}, ValueCase{"DDRA", 4},
                      ValueCase{"DDRB", 0x0077},  // a user label hides the register name
                      ValueCase{"COP", 0x03F0}, ValueCase{"VECTORS", 0x03F8},
                      ValueCase{"PORTA", 0}, ValueCase{"PEBSR", 0x0E}));

// Operators of equal rank run left to right: {8-2-1} is 5, not 7, and {!10*!10/!3} is 100/3 = 33,
// not 30. The signs < and > are shifts, and the right shift copies the top bit, so $8000 becomes
// 0xC000. A leading minus has no effect, so a negative number is written 0-5, which gives 0xFFFB.
// Results keep 16 bits: $4000*4 is 0x10000 and ends as 0. A string opened by one kind of quote may
// be closed by the other, as in the last case.
INSTANTIATE_TEST_SUITE_P(
    Expressions, Evaluates,
    ::testing::Values(ValueCase{"{1+2*3}", 7}, ValueCase{"{(1+2)*3}", 9}, ValueCase{"{8-2-1}", 5},
                      ValueCase{"{1<4}", 16}, ValueCase{"{$8000>1}", 0xC000},
                      ValueCase{"{-5}", 5}, ValueCase{"-5", 5}, ValueCase{"0-5", 0xFFFB},
                      ValueCase{"{1+}", 1}, ValueCase{"{!7/!2}", 3}, ValueCase{"{0-!7/!2}", 0xFFFD},
                      ValueCase{"{0-!7%!3}", 0xFFFF}, ValueCase{"{!7%!3}", 1},
                      ValueCase{"{$F0&$3C}", 0x30}, ValueCase{"{$F0|$0F}", 0xFF},
                      ValueCase{"{$FF^$0F}", 0xF0}, ValueCase{"{1<0}", 1}, ValueCase{"{1<!20}", 0},
                      ValueCase{"{$4000*4}", 0}, ValueCase{"{!10*!10/!3}", 33},
                      ValueCase{"{101Q+1}", 6}, ValueCase{"{((2))}", 2},
                      ValueCase{"{\"A'+1}", 0x42}));

struct FailureCase {
  const char* text;
  const char* errorText;  // nullptr: the flag without a text
};

class Refuses : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Refuses, WithText) {
  TableSymbols symbols;
  Evaluation e = Evaluate(GetParam().text, symbols);
  EXPECT_FALSE(e.ok) << GetParam().text << " gave " << e.value;
  if (GetParam().errorText == nullptr) {
    EXPECT_EQ(e.errorText, nullptr) << GetParam().text;
  } else {
    ASSERT_NE(e.errorText, nullptr) << GetParam().text;
    EXPECT_STREQ(e.errorText, GetParam().errorText);
  }
}

// Values start to fail one past 0xFFFF, and bad numbers set the flag without a text. FFH begins
// with a letter and is looked up as a label, whereas 0FFH above is the number 255.
INSTANTIATE_TEST_SUITE_P(
    Errors, Refuses,
    ::testing::Values(FailureCase{"65536T", nullptr}, FailureCase{"{!65536}", nullptr},
                      FailureCase{"$10000", nullptr}, FailureCase{"12G", nullptr},
                      FailureCase{"FFH", kTextUnknownLabel}, FailureCase{"NOWHERE", kTextUnknownLabel},
                      FailureCase{"{7%0}", kTextDivideByZero}, FailureCase{"{1/0}", kTextDivideByZero},
                      FailureCase{"{}", kTextMathError}, FailureCase{"{*}", kTextMathError},
                      FailureCase{"\"AB", kTextNoClosingQuote},
                      FailureCase{"{1+NOWHERE}", kTextUnknownLabel}));

// The base applies to numbers without a mark of their own, and a digit outside it makes the
// operand fail: 2 in base 2, A in base 10. The $ prefix wins over the base.
TEST(Expressions, BaseDecidesPlainDigits) {
  TableSymbols symbols;
  EXPECT_EQ(Evaluate("10", symbols, 10).value, 10);
  EXPECT_EQ(Evaluate("10", symbols, 8).value, 8);
  EXPECT_EQ(Evaluate("10", symbols, 2).value, 2);
  EXPECT_FALSE(Evaluate("12", symbols, 2).ok);
  EXPECT_FALSE(Evaluate("1A", symbols, 10).ok);
  EXPECT_EQ(Evaluate("$1A", symbols, 10).value, 0x1A);
}

// A name that is not found is looked up again with the expansion counter added as four digits, so
// counter 3 turns LOOP into LOOP:0003. Counter 2 finds nothing. The longer name has a matching
// entry in the table, so its length alone makes it fail.
TEST(Expressions, MacroLocalLabelFoundThroughRetry) {
  TableSymbols symbols;
  symbols.values = {{"LOOP:0003", 0x0210}, {"ABCDEFGHIJK:0003", 1}};
  EXPECT_EQ(Evaluate("LOOP", symbols, 16, 0, 3).value, 0x0210);
  EXPECT_FALSE(Evaluate("LOOP", symbols, 16, 0, 2).ok);
  // Only names shorter than 11 characters are retried.
  EXPECT_FALSE(Evaluate("ABCDEFGHIJK", symbols, 16, 0, 3).ok);
}

TEST(Expressions, FailedTermIsRetriedAsExpressionInItsSlot) {
  TableSymbols symbols;
  symbols.values = {{"LABEL", 0x10}};
  OperandEvaluator evaluator(symbols);
  ParameterText slot;
  slot.Assign("LABEL+2");
  ASSERT_TRUE(evaluator.EvaluateOperand(slot));
  EXPECT_EQ(evaluator.value, 0x12);
  // The retry puts the braces into the caller's slot, so whoever reads the slot afterwards sees
  // the changed text.
  EXPECT_EQ(slot.View(), "{LABEL+2}");
  EXPECT_TRUE(evaluator.labelFound);
  // Once the flag is set, further operands are not evaluated.
  evaluator.error = true;
  // 99 is a marker: it would be overwritten if the operand were evaluated in spite of the flag.
  evaluator.value = 99;
  EXPECT_FALSE(evaluator.EvaluateOperand(slot));
  EXPECT_EQ(evaluator.value, 99);
}

TEST(Expressions, StringsKeepTheirCharactersAndBlankUnprintables) {
  TableSymbols symbols;
  OperandEvaluator evaluator(symbols);
  ParameterText slot;
  // The string opens with a double quote and closes with a single one. Between them are four
  // characters, of which only \x01 is replaced by a blank; the value is the code of the first.
  slot.Assign("\"Ab\x01~'");
  ASSERT_TRUE(evaluator.EvaluateOperand(slot));
  ASSERT_EQ(evaluator.stringLength, 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(evaluator.chars), 4), "Ab ~");
  EXPECT_EQ(evaluator.value, 'A');
  slot.Assign("\"'");
  ASSERT_TRUE(evaluator.EvaluateOperand(slot));
  EXPECT_EQ(evaluator.stringLength, 0);
}

TEST(Expressions, DeepAndLongExpressionsEndWithAResult) {
  TableSymbols symbols;
  // The 140 brackets are never closed. The evaluator has to come back with a failure however deep
  // the nesting goes.
  std::string deep = "{" + std::string(140, '(') + "1" + "}";
  EXPECT_FALSE(Evaluate(deep, symbols).ok);
  std::string sum = "{";
  for (int i = 0; i < 70; ++i) sum += "1+";
  sum += "1}";
  Evaluation e = Evaluate(sum, symbols);  // cut at 150 characters, still evaluated
  EXPECT_TRUE(e.ok);
  std::string nested = "{{{{{{{{{{{{1}";
  EXPECT_FALSE(Evaluate(nested, symbols).ok);
}

}  // namespace
}  // namespace tarn
