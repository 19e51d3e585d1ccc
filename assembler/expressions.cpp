/*
 * Evaluates operand texts to 16-bit values: numbers, strings, labels, the location counter and
 * braced expressions. EvaluateOperand tries the text as a single term first and, if that fails,
 * puts it in braces and tries again as an expression. EvaluateTerm picks the evaluator by the
 * first character, and EvaluateExpression calls it back for each term between operators, combining
 * the results on a value stack and an operator stack. Results travel in the member value, with
 * stringLength and chars describing a string, while the bool return tells success.
 */
#include "assembler/expressions.h"

#include <array>

#include "assembler/operand_texts.h"

namespace tarn {
namespace {

constexpr char kOpenMark = '"';    // the normaliser opens every string with this
constexpr char kCloseMark = '\'';  // and closes it with this
constexpr std::string_view kDigits = "0123456789ABCDEF";
// Limits the value stack and the operator stack separately; a push onto a full one ends in
// kTextMathError.
constexpr int kStackDepth = 64;
constexpr int kMaxNesting = 8;

struct Predefined {
  const char* name;
  uint16_t value;
};

// Sorted by name for the binary search.
constexpr Predefined kPredefined[] = {
    {"COP", 0x03F0},  {"DDRA", 0x0004},  {"DDRB", 0x0005}, {"EPCR", 0x0018},
    {"ICSR", 0x000A}, {"MOR", 0x0017},   {"PEBSR", 0x000E}, {"PECSR", 0x000F},
    {"PORTA", 0x0000}, {"PORTB", 0x0001}, {"PRTA", 0x0000}, {"PRTB", 0x0001},
    {"RAM", 0x00E0},  {"ROM", 0x0200},   {"TCSR", 0x0008}, {"TIMER", 0x0009},
    {"VECTORS", 0x03F8},
};
constexpr int kPredefinedCount = static_cast<int>(std::size(kPredefined));

// Padding with blanks matches FixedName::From; comparisons cover all 16 characters, so an unpadded
// name would not be found.
constexpr std::array<FixedName, kPredefinedCount> PaddedPredefinedNames() {
  std::array<FixedName, kPredefinedCount> names{};
  for (int i = 0; i < kPredefinedCount; ++i) {
    const char* from = kPredefined[i].name;
    int n = 0;
    for (; from[n] != '\0'; ++n) names[i].text[n] = from[n];
    for (; n < kNameChars; ++n) names[i].text[n] = ' ';
  }
  return names;
}
constexpr std::array<FixedName, kPredefinedCount> kPredefinedNames = PaddedPredefinedNames();

// The digit value of each character ('0'..'9', 'A'..'F'), 99 for others.
constexpr std::array<uint8_t, 256> BuildDigitValues() {
  std::array<uint8_t, 256> values{};
  // 99 is above every base, so the single test digit >= base rejects both foreign characters and
  // digits too large for the base.
  for (auto& v : values) v = 99;
  for (std::size_t i = 0; i < kDigits.size(); ++i) values[static_cast<unsigned char>(kDigits[i])] = static_cast<uint8_t>(i);
  return values;
}
constexpr std::array<uint8_t, 256> kDigitValues = BuildDigitValues();

int DigitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

int BaseOfPrefix(char c) {
  switch (c) {
    case '$': return 16;
    case '!': return 10;
    case '@': return 8;
    case '%': return 2;
    default: return 0;
  }
}

int BaseOfSuffix(char c) {
  switch (c) {
    case 'H': return 16;
    case 'T': return 10;
    case 'O': return 8;
    case 'Q': return 2;
    default: return 0;
  }
}

// What a character is inside braces: an operator, a character that makes
// a neighbouring '*' the location counter, or both.
// kSpecialChar marks everything that is not part of a term.
enum : uint8_t { kOperatorChar = 1, kStarNeighbour = 2, kSpecialChar = 4 };

constexpr std::array<uint8_t, 256> BuildExpressionClasses() {
  std::array<uint8_t, 256> classes{};
  for (unsigned char c : {'+', '-', '*', '/', '%', '&', '|', '^', '<', '>'}) classes[c] |= kOperatorChar | kSpecialChar;
  for (unsigned char c : {'%', '&', '*', '+', '-', '/', '<', '>', '^', '|'}) classes[c] |= kStarNeighbour;
  // These end a term but are no star neighbours, so in {(2)*3} the '*' after ')' still multiplies.
  for (unsigned char c : {'(', ')', '}'}) classes[c] |= kSpecialChar;
  return classes;
}
constexpr std::array<uint8_t, 256> kExpressionClasses = BuildExpressionClasses();


// Characters around a '*' that make it the location counter.
bool MakesStarLocation(char c) { return (kExpressionClasses[static_cast<unsigned char>(c)] & kStarNeighbour) != 0; }

int Precedence(char op) {
  // The lowest rank makes '(' a barrier: an operator that follows it does not apply anything from
  // before it.
  if (op == '(') return 0;
  if (op == '+' || op == '-') return 1;
  return 2;
}

struct ExpressionStacks {
  std::array<int16_t, kStackDepth> values;
  std::array<char, kStackDepth> operators;
  int valueCount = 0;
  int operatorCount = 0;
};

}  // namespace

// The first characters of the predefined names: any other name (most
// failed user lookups, such as a macro's local label) is no register.
constexpr std::array<bool, 256> BuildPredefinedStarts() {
  std::array<bool, 256> starts{};
  for (const Predefined& entry : kPredefined) starts[static_cast<unsigned char>(entry.name[0])] = true;
  return starts;
}
constexpr std::array<bool, 256> kPredefinedStarts = BuildPredefinedStarts();

// Leaves value untouched when the name is not found. Rows count from 1, with 0 for no match, hence
// the r - 1 and row - 1.
bool LookupPredefined(const FixedName& name, uint16_t& value) {
  if (!kPredefinedStarts[static_cast<unsigned char>(name.text[0])]) return false;
  const int row = FindNameRow(name, kPredefinedCount,
                              [](int r) -> const FixedName& { return kPredefinedNames[r - 1]; });
  if (row == 0) return false;
  value = kPredefined[row - 1].value;
  return true;
}

// Returns false so that callers can fail in one statement. A null text keeps whatever message was
// set before.
bool OperandEvaluator::Fail(const char* text) {
  error = true;
  if (text != nullptr) errorText = text;
  return false;
}

bool OperandEvaluator::LookupSymbol(const FixedName& name, uint16_t& result) {
  // User symbols are searched first, so a program's own definition hides a predefined register of
  // the same name.
  labelFound = symbols_.FindSymbol(name, result) || LookupPredefined(name, result);
  return labelFound;
}

bool OperandEvaluator::EvaluateOperand(ParameterText& slot) {
  if (error) return false;
  stringLength = 0;
  std::string_view text = slot.View();
  if (EvaluateTerm(text)) return true;
  // A text already in braces has had its expression pass, so wrapping it again would gain nothing.
  if (divideByZero || (!text.empty() && text.front() == '{')) return false;
  ClearError();
  char wrapped[kParameterChars];
  std::size_t n = 0;
  wrapped[n++] = '{';
  // Stops one short of the slot size to leave room for the closing brace; a longer text is cut.
  for (std::size_t i = 0; i < text.size() && n < kParameterChars - 1; ++i) wrapped[n++] = text[i];
  wrapped[n++] = '}';
  // The slot itself is rewritten, so PORTA+1 stays there as {PORTA+1}, and evaluating it again
  // goes straight to the expression.
  slot.Assign(std::string_view(wrapped, n));
  return EvaluateTerm(slot.View());
}

bool OperandEvaluator::EvaluateTerm(std::string_view text) {
  stringLength = 0;
  if (text.empty()) return Fail();
  char first = text.front();
  if (first == '{') return EvaluateExpression(text);
  if ((first == '$' || first == '*') && text.size() == 1) {
    value = location;
    return true;
  }
  // A text such as *+2 fails here as a term and gets its value from the second try, as {*+2}.
  if (first == '*') return Fail();
  // The characters '-', '+', '~' and '.' have no digit value, so a text starting with one fails as
  // a number and is left to the second try in braces.
  if ((first >= '0' && first <= '9') || first == '$' || first == '-' || first == '+' ||
      first == '!' || first == '@' || first == '%' || first == '~' || first == '.')
    return EvaluateNumber(text);
  if (first == kOpenMark) return EvaluateString(text);
  return EvaluateLabel(text);
}

// Anything above $FFFF fails instead of wrapping.
bool OperandEvaluator::EvaluateNumber(std::string_view text) {
  int b = base;
  if (int prefix = BaseOfPrefix(text.front()); prefix != 0) {
    b = prefix;
    text.remove_prefix(1);
  }
  if (!text.empty()) {
    // A suffix overrides both the default base and a prefix: $10T is 10, not 16.
    if (int suffix = BaseOfSuffix(text.back()); suffix != 0) {
      b = suffix;
      text.remove_suffix(1);
    }
  }
  if (text.empty()) return Fail();
  unsigned number = 0;
  for (char c : text) {
    const unsigned digit = static_cast<unsigned>(DigitValue(c));
    if (digit >= static_cast<unsigned>(b)) return Fail();
    number = number * static_cast<unsigned>(b) + digit;
    // Checking after each digit also keeps the running number small, at most $FFFF * 16 + 15
    // before the test, so it cannot overflow.
    if (number > 0xFFFF) return Fail();
  }
  value = static_cast<uint16_t>(number);
  return true;
}

// The value is the first character, or 0 for an empty string; "AB' gives 65 with stringLength 2.
// Characters outside blank to '~' are stored as blanks.
bool OperandEvaluator::EvaluateString(std::string_view text) {
  if (text.size() < 2 || text.back() != kCloseMark) return Fail(kTextNoClosingQuote);
  std::string_view inner = text.substr(1, text.size() - 2);
  stringLength = static_cast<int>(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    auto c = static_cast<unsigned char>(inner[i]);
    chars[i] = (c < ' ' || c > '~') ? ' ' : c;
  }
  value = inner.empty() ? 0 : chars[0];
  return true;
}

bool OperandEvaluator::EvaluateLabel(std::string_view text) {
  uint16_t found = 0;
  // The plain name wins over the local one. In expansion 3, LOOP is looked up as LOOP first and
  // then as LOOP:0003.
  if (LookupSymbol(FixedName::From(text), found)) {
    value = found;
    return true;
  }
  // Labels inside a macro expansion carry the expansion number.
  if (text.size() < 11) {
    if (LookupSymbol(MacroLocalName(text, expansionCounter), found)) {
      value = found;
      return true;
    }
  }
  return Fail(kTextUnknownLabel);
}

namespace {

// Applies the top operator; false for division by zero. An operator that
// finds fewer than two values is dropped, which is why a leading sign has
// no effect.
enum class Applied { kDone, kDivideByZero };

// The right operand is on top, so b is popped first and the result replaces a in place. Operands
// are 16-bit and the arithmetic is 32-bit, so no product overflows, and even -32768 / -1 is
// defined.
Applied ApplyTop(ExpressionStacks& s) {
  char op = s.operators[--s.operatorCount];
  if (op == '(' || s.valueCount < 2) return Applied::kDone;
  int32_t b = s.values[--s.valueCount];
  int32_t a = s.values[s.valueCount - 1];
  int32_t r = 0;
  switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/':
      if (b == 0) return Applied::kDivideByZero;
      r = a / b;
      break;
    case '%':
      if (b == 0) return Applied::kDivideByZero;
      r = a % b;
      break;
    case '&': r = a & b; break;
    case '|': r = a | b; break;
    case '^': r = a ^ b; break;
    case '<':
      r = a;
      // Sixteen doublings clear all 16 bits, so larger counts stop there; a negative count leaves
      // a unchanged. The cast at each step keeps r within 16 bits.
      for (int i = 0; i < b && i < 16; ++i) r = static_cast<int16_t>(r * 2);
      break;
    case '>':
      r = a;
      // Halving rounds toward zero, unlike an arithmetic shift: -3 > 1 gives -1.
      for (int i = 0; i < b && i < 16; ++i) r /= 2;
      break;
    default: break;
  }
  // Keeps the low 16 bits: 300 * 300 is 90000, stored as 24464.
  s.values[s.valueCount - 1] = static_cast<int16_t>(static_cast<uint16_t>(r));
  return Applied::kDone;
}

}  // namespace

bool OperandEvaluator::EvaluateExpression(std::string_view text) {
  if (expressionDepth_ >= kMaxNesting) return Fail(kTextMathError);
  ++expressionDepth_;
  // Lowers the depth again on every return path, the early failures included.
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  } guard{expressionDepth_};

  ExpressionStacks s;
  // A term is a run of the text, taken where it stands; only a '*' that
  // stands for the location counter makes it a copy, with '$' in its place.
  char term[kParameterChars];
  std::size_t termStart = 0;
  int termLength = 0;
  bool termCopied = false;

  auto endTerm = [&]() -> bool {
    // No pending term is normal, as between an operator and '(', and pushes nothing.
    if (termLength == 0) return true;
    std::string_view t = termCopied ? std::string_view(term, static_cast<std::size_t>(termLength))
                                    : text.substr(termStart, static_cast<std::size_t>(termLength));
    termLength = 0;
    termCopied = false;
    if (!EvaluateTerm(t)) return false;
    if (s.valueCount == kStackDepth) return Fail(kTextMathError);
    // Values are held signed, so $FFFE / 2 is -2 / 2 and gives $FFFF.
    s.values[s.valueCount++] = static_cast<int16_t>(value);
    return true;
  };
  auto apply = [&]() -> bool {
    if (ApplyTop(s) == Applied::kDivideByZero) {
      // Kept in a flag of its own, which EvaluateOperand tests before it tries again.
      divideByZero = true;
      return Fail(kTextDivideByZero);
    }
    return true;
  };

  std::size_t end = text.size();
  // Starts past the opening brace. A further '{' is an ordinary term character, so {{1}} passes
  // the term {1 to EvaluateTerm, which comes back here one level deeper.
  for (std::size_t i = 1; i < end; ++i) {
    char c = text[i];
    const uint8_t kind = kExpressionClasses[static_cast<unsigned char>(c)];
    if ((kind & kSpecialChar) == 0) {  // the common case: a character of a term
      if (termCopied) {
        if (termLength < kParameterChars) term[termLength++] = c;
      } else {
        if (termLength == 0) termStart = i;
        ++termLength;
      }
      continue;
    }
    // In {*+2} the '+' beside it makes '*' the location counter; in {3*4} neither neighbour does,
    // so it multiplies.
    if (c == '*' && (MakesStarLocation(text[i - 1]) ||
                     (i + 1 < end && MakesStarLocation(text[i + 1])))) {
      if (!termCopied) {
        // The characters collected so far move into the copy, since the '$' to be added is not in
        // the text itself.
        for (int k = 0; k < termLength; ++k) term[k] = text[termStart + static_cast<std::size_t>(k)];
        termCopied = true;
      }
      if (termLength < kParameterChars) term[termLength++] = '$';
      continue;
    }
    if (c == '}') break;
    if (c == '(') {
      if (!endTerm()) return false;
      if (s.operatorCount == kStackDepth) return Fail(kTextMathError);
      s.operators[s.operatorCount++] = '(';
    } else if (c == ')') {
      if (!endTerm()) return false;
      // In {2*(3+4)} this applies the '+' to get 7 and stops at '('; the '*' waits until the end
      // and gives 14.
      while (s.valueCount > 1 && s.operatorCount > 0 && s.operators[s.operatorCount - 1] != '(')
        if (!apply()) return false;
      if (s.operatorCount > 0) --s.operatorCount;
    } else {  // an operator
      if (!endTerm()) return false;
      // The >= makes equal ranks run left to right: {8-2-1} is 5. In {2+3*4} the '+' ranks below
      // '*' and waits, giving 14.
      while (s.valueCount > 1 && s.operatorCount > 0 &&
             Precedence(s.operators[s.operatorCount - 1]) >= Precedence(c))
        if (!apply()) return false;
      if (s.operatorCount == kStackDepth) return Fail(kTextMathError);
      s.operators[s.operatorCount++] = c;
    }
  }
  if (!endTerm()) return false;
  while (s.valueCount > 1 && s.operatorCount > 0)
    if (!apply()) return false;
  // A string term such as "A' in {"A'+1} sets stringLength, but the result, 66, is a number.
  stringLength = 0;
  // Rejects an expression without values, such as {}, and one with values no operator joined, such
  // as {3(4)}.
  if (s.valueCount != 1) return Fail(kTextMathError);
  value = static_cast<uint16_t>(s.values[0]);
  return true;
}

}  // namespace tarn
