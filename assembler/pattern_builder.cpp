#include "assembler/pattern_builder.h"

#include <array>
#include <cstdint>

namespace tarn {
namespace {

constexpr char kOpenMark = '"';
constexpr char kCloseMark = '\'';

// How the pattern builder takes each character of the operand field.
enum FieldClass : uint8_t { kOperandChar, kDelimiter, kBrace, kString };

constexpr std::array<uint8_t, 256> BuildFieldClasses() {
  std::array<uint8_t, 256> classes{};
  for (unsigned char c : {' ', ',', '#', '@', '<', '>'}) classes[c] = kDelimiter;
  classes['{'] = kBrace;
  classes[static_cast<unsigned char>(kOpenMark)] = kString;
  return classes;
}
constexpr std::array<uint8_t, 256> kFieldClasses = BuildFieldClasses();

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

// Operand texts are collected straight into the next free slot; a text
// that turns out to be the index register X is not counted.
PatternError BuildPattern(std::string_view word, std::string_view field, FixedName& pattern,
                          ParameterList& parameters) {
  PatternText out{pattern};
  for (char c : word) out.Put(c);
  out.Put(' ');
  parameters.count = 0;
  PatternError result = PatternError::kNone;

  int currentLength = 0;
  auto slot = [&]() -> ParameterText& { return parameters.slots[parameters.count]; };
  auto endOperand = [&]() {
    if (currentLength == 0) return;
    ParameterText& current = slot();
    if (currentLength == 1 && current.text[0] == 'X') {
      out.Put('X');  // the index register is part of the pattern
    } else {
      if (currentLength > kNameChars) {
        currentLength = kNameChars;
        if (result == PatternError::kNone) result = PatternError::kOperandTooLong;
      }
      current.length = currentLength;
      ++parameters.count;
      out.Put('^');
    }
    currentLength = 0;
  };

  const std::size_t size = field.size();
  std::size_t i = 0;
  while (i < size && parameters.count < kMaxParameters) {
    const char c = field[i];
    const uint8_t kind = kFieldClasses[static_cast<unsigned char>(c)];
    if (kind == kOperandChar) {  // a run of them in one tight loop
      char* text = slot().text;
      do {
        if (currentLength < kParameterChars) text[currentLength++] = field[i];
      } while (++i < size && kFieldClasses[static_cast<unsigned char>(field[i])] == kOperandChar);
    } else if (kind == kDelimiter) {
      endOperand();
      out.Put(c);
      ++i;
    } else if (kind == kBrace) {
      endOperand();
      if (parameters.count == kMaxParameters) break;
      ParameterText& braced = slot();
      int n = 0;
      std::size_t j = i;
      for (; j < size; ++j) {
        if (field[j] != ' ' && n < kParameterChars) braced.text[n++] = field[j];
        if (field[j] == '}') break;
      }
      if (j == size) return PatternError::kBraceNotFound;
      braced.length = n;
      ++parameters.count;
      out.Put('^');
      i = j + 1;
    } else {  // a string
      endOperand();
      if (parameters.count == kMaxParameters) break;
      std::size_t close = field.find(kCloseMark, i + 1);
      std::size_t stop = close == std::string_view::npos ? size : close + 1;
      slot().Assign(field.substr(i, stop - i));
      ++parameters.count;
      out.Put('^');
      i = stop;
    }
  }
  if (parameters.count < kMaxParameters) endOperand();
  while (out.length < kNameChars) pattern.text[out.length++] = ' ';
  return result;
}

}  // namespace tarn
