#pragma once
// The assembler's failure table: the first error ends the run with one of
// these messages.

#include <cstdint>
#include <string>

namespace tarn_reference {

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
  kConditionNotEnded,
  kNulInLine,
  kIncludeIsOutput,     // text: which output, and its name
  kOutputReplacesSource,  // the same for the main source
  kListingWrite,
  kObjectWrite,
  kAborted,
  kOutOfMemory,
  kNonexistentMemory,
  kTooManyCharacters,
  kNonexistentRam,
};

// The complete message. text is the operand text of kOperand, or what
// fills the "{}" of a message that names a file.
std::string BuildErrorMessage(AsmError error, bool insideMacro, const char* text);

}  // namespace tarn_reference
