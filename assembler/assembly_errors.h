#pragma once
// The assembler's failure table: the first error ends the run with one of
// these messages.

#include <cstdint>
#include <string>

namespace tarn {

enum class AsmError : uint8_t {
  kNone,
  kOperand,  // text from the operand, or the generic parameter message
  kTooManyVariables,
  kVariableNotFound,
  kIncludeTooDeep,
  kUndefinedLabel,
  kMacroParameter,
  kMacroLabelTooLong,
  kIncludeNotFound,
  kIncludeNotAFile,
  kIncludeUnreadable,
  kUnrecognizedOperation,
  kDuplicateLabel,
  kOpcodeTooLong,
  kBraceNotFound,
  kMacroInsideExpansion,
  kMacroChainTooLong,
  kMacroNotEnded,
  kListingWrite,
  kObjectWrite,
  kAborted,
  kOutOfMemory,
  kNonexistentMemory,
  kTooManyCharacters,
  kNonexistentRam,
};

// The complete message; operandText is used by kOperand only.
std::string BuildErrorMessage(AsmError error, bool insideMacro, const char* operandText);

}  // namespace tarn
