#pragma once
// Reduces an operation word and its operand field to the 16-character
// pattern looked up in the operation table ("LDA ^,X"), collecting the
// operand texts on the way.

#include <string_view>

#include "tests/assembler/reference/expressions.h"
#include "tests/assembler/reference/fixed_name.h"

namespace tarn_reference {

enum class PatternError { kNone, kOperandTooLong, kBraceNotFound };

struct ParameterList {
  ParameterText slots[kMaxParameters];
  int count = 0;
};

// The operand field is the normalised text after the operation word (upper
// case, single blanks, strings opened with '"' and closed with '\'').
PatternError BuildPattern(std::string_view word, std::string_view operandField,
                          FixedName& pattern, ParameterList& parameters);

}  // namespace tarn_reference
