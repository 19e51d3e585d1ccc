#pragma once
// A raw source line normalised, alone or together with its split into
// label, operation word and operand field and its table pattern, in one
// pass over the line.

#include <string_view>

#include "assembler/fixed_name.h"
#include "assembler/pattern_builder.h"

namespace tarn {

inline constexpr int kNormalChars = 150;

struct SplitFields {
  bool hasLabel = false;
  // The label as written (before any macro suffix), at most 16 characters;
  // the views point into the normalised line.
  std::string_view label;
  int labelLength = 0;
  bool hasOperation = false;
  std::string_view word;
  std::string_view operands;
  std::string_view Label() const { return label; }
};

// Normalises a raw line: upper case outside strings, blank runs to one
// blank, ';' comments dropped, strings marked '"'...'\''. False when a
// string is not closed.
bool NormaliseLine(std::string_view raw, char* out, int& outLength);

// The same, and whether the raw line holds a NUL or a tab anywhere.
struct NormalisedLine {
  int length = 0;
  bool closed = true;  // false: a string was not closed
  bool nul = false;
  bool tab = false;
};
NormalisedLine NormaliseScan(std::string_view raw, char* out);

// Splits a normalised line into label, operation word and operand field;
// fields is cleared by the caller.
void SplitNormalised(std::string_view text, SplitFields& fields);

// Normalising, splitting and the pattern at once: the fields and pattern
// are what SplitLine and BuildPattern give for the normalised text, the
// parameters are filled only for a line with an operation word of at most
// 16 characters.
struct ScannedLine {
  NormalisedLine normal;
  SplitFields fields;
  bool wordTooLong = false;
  PatternError patternError = PatternError::kNone;
};
void ScanLine(std::string_view raw, char* out, ScannedLine& scanned, FixedName& pattern,
              ParameterList& parameters);

}  // namespace tarn
