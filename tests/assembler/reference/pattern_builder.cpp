/*
 * Scans the operand field once, copying delimiters into the pattern and replacing each operand
 * with '^' while its text goes into the parameter list. Ordinary characters gather in a small
 * buffer until a delimiter, brace, string or the end of the field closes the operand; braced
 * expressions and strings are taken in one piece.
 */
#include "tests/assembler/reference/pattern_builder.h"

namespace tarn_reference {
namespace {

constexpr char kOpenMark = '"';
constexpr char kCloseMark = '\'';

bool IsDelimiter(char c) {
  return c == ' ' || c == ',' || c == '#' || c == '@' || c == '<' || c == '>';
}

// Pattern characters beyond the 16th are dropped without error, so a list
// of more than seven DB operands matches the seven-operand row.
struct PatternText {
  FixedName& pattern;
  int length = 0;
  void Put(char c) {
    if (length < kNameChars) pattern.text[length++] = c;
  }
};

}  // namespace

PatternError BuildPattern(std::string_view word, std::string_view field, FixedName& pattern,
                          ParameterList& parameters) {
  PatternText out{pattern};
  for (char c : word) out.Put(c);
  out.Put(' ');
  parameters.count = 0;
  PatternError result = PatternError::kNone;

  char current[kParameterChars];
  int currentLength = 0;
  auto addOperand = [&](std::string_view text) {
    parameters.slots[parameters.count++].Assign(text);
    out.Put('^');
  };
  // Does nothing on an empty buffer, so neighbouring delimiters as in ",X" create no empty
  // operand. Only a lone X is the index register; "XX" becomes '^'.
  auto endOperand = [&]() {
    if (currentLength == 0) return;
    if (currentLength == 1 && current[0] == 'X') {
      out.Put('X');  // the index register is part of the pattern
    } else {
      // The operand is cut to 16 characters and scanning goes on, so the pattern is still
      // completed. Braced and quoted operands bypass this check.
      if (currentLength > kNameChars) {
        currentLength = kNameChars;
        if (result == PatternError::kNone) result = PatternError::kOperandTooLong;
      }
      addOperand(std::string_view(current, static_cast<std::size_t>(currentLength)));
    }
    currentLength = 0;
  };

  std::size_t i = 0;
  while (i < field.size() && parameters.count < kMaxParameters) {
    char c = field[i];
    if (IsDelimiter(c)) {
      endOperand();
      out.Put(c);
      ++i;
    } else if (c == '{') {
      endOperand();
      // endOperand may just have filled the last slot; without this second test addOperand would
      // write past the array.
      if (parameters.count == kMaxParameters) break;
      char braced[kParameterChars];
      int n = 0;
      std::size_t j = i;
      for (; j < field.size(); ++j) {
        // Blanks are dropped inside braces, so "{ 1 + 2 }" is stored as "{1+2}".
        if (field[j] != ' ' && n < kParameterChars) braced[n++] = field[j];
        if (field[j] == '}') break;
      }
      if (j == field.size()) return PatternError::kBraceNotFound;
      addOperand(std::string_view(braced, static_cast<std::size_t>(n)));
      i = j + 1;
    } else if (c == kOpenMark) {
      endOperand();
      if (parameters.count == kMaxParameters) break;
      std::size_t close = field.find(kCloseMark, i + 1);
      // Without a closing mark the rest of the field becomes the operand, and no error is raised
      // here.
      std::size_t stop = close == std::string_view::npos ? field.size() : close + 1;
      addOperand(field.substr(i, stop - i));
      i = stop;
    } else {
      if (currentLength < kParameterChars) current[currentLength++] = c;
      ++i;
    }
  }
  if (parameters.count < kMaxParameters) endOperand();
  while (out.length < kNameChars) pattern.text[out.length++] = ' ';
  return result;
}

}  // namespace tarn_reference
