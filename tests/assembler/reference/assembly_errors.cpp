/*
 * Turns an error code into the complete message by searching a table. The row decides whether a
 * prefix goes in front, and the caller's insideMacro flag decides which prefix. Operand errors
 * bypass the table because their text comes from the caller. A new error code needs a row here, or
 * its message is empty.
 */
#include "tests/assembler/reference/assembly_errors.h"

#include <iterator>

namespace tarn_reference {
namespace {

// A text that is not prefixed has to be complete by itself: some bring their own "error 14", while
// the one for kAborted has no such word.
struct ErrorText {
  AsmError error;
  bool prefixed;  // "error " or "Inside macro ... error " goes in front
  const char* text;
};

// Rows are found by code, so their order is free. With the prefix, kUndefinedLabel reads "error 6
// Undefined label."
constexpr ErrorText kErrorTexts[] = {
    {AsmError::kTooManyVariables, true, "2 Too many conditional assembly variables."},
    {AsmError::kVariableNotFound, true, "3 Conditional assembly variable not found."},
    {AsmError::kIncludeTooDeep, true, "4 Include directives nested too deep."},
    {AsmError::kUndefinedLabel, true, "6 Undefined label."},
    {AsmError::kMacroParameter, true, "8 MACRO parameter error."},
    {AsmError::kMacroLabelTooLong, true, "9 MACRO label too long."},
    {AsmError::kIncludeNotFound, true, "10 INCLUDE file not found."},
    {AsmError::kIncludeNotAFile, true, "10 INCLUDE file is a folder or device, not a file."},
    {AsmError::kIncludeUnreadable, true, "10 INCLUDE file cannot be read."},
    {AsmError::kUnrecognizedOperation, true, "11 Unrecognized operation."},
    {AsmError::kDuplicateLabel, true, "12 Duplicate label."},
    {AsmError::kOpcodeTooLong, true, "13 Invalid opcode, too long."},
    {AsmError::kBraceNotFound, true, "17 '}' not found."},
    {AsmError::kMacroInsideExpansion, true, "MACRO definition inside a macro expansion."},
    {AsmError::kMacroChainTooLong, true, "macro calls chained too deep (a macro calls itself?)."},
    {AsmError::kMacroNotEnded, true, "MACRO without $MACROEND before the end of the source."},
    {AsmError::kConditionNotEnded, true,
     "conditional skipping from here runs to the end of the source ($ENDIF missing)."},
    {AsmError::kNulInLine, true, "NUL character in the source line."},
    {AsmError::kIncludeIsOutput, true,
     "10 INCLUDE file would be overwritten by the {}: nothing written."},
    {AsmError::kOutputReplacesSource, false,
     "The source file would be overwritten by the {}: nothing written."},
    {AsmError::kListingWrite, false, "error 14 writing .LST or .MAP file - check disk space."},
    {AsmError::kObjectWrite, false, "error 15 writing object file - check disk space."},
    {AsmError::kAborted, false, "assembly aborted"},
    {AsmError::kOutOfMemory, false, "error 16 Out of memory."},
    {AsmError::kNonexistentMemory, false,
     "18 Attempt to use non-existant memory! Check program size."},
    {AsmError::kTooManyCharacters, false, "Too many characters in parameter."},
    {AsmError::kNonexistentRam, false,
     "19 Attempt to use non-existant RAM memory! Too many variables."},
};

constexpr const char kGenericParameter[] =
    "1 Parameter : invalid, too large, missing, or out of range";

}  // namespace

std::string BuildErrorMessage(AsmError error, bool insideMacro, const char* text) {
  std::string message = insideMacro ? "Inside macro ... error " : "error ";
  // Null selects the generic text, giving "error 1 Parameter : ...". The prefix already ends in a
  // blank, so a text from the caller follows after two.
  if (error == AsmError::kOperand) {
    if (text == nullptr) return message + kGenericParameter;
    return message + " " + text;
  }
  for (const auto& entry : kErrorTexts) {
    if (entry.error != error) continue;
    std::string body = entry.text;
    // The first "{}" takes the caller's text, or nothing when it is null. A message without "{}"
    // ignores the text.
    if (const std::size_t at = body.find("{}"); at != std::string::npos)
      body.replace(at, 2, text != nullptr ? text : "");
    return entry.prefixed ? message + body : body;
  }
  // Reached for kNone, which has no row; an empty message is also what AssemblyResult holds on
  // success.
  return std::string();
}

}  // namespace tarn_reference
