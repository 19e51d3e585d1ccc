/*
 * Supplies the closing words of each operand failure message, from label lookup and quote matching
 * through arithmetic to range checks. The texts are inline constexpr arrays, so the header can be
 * included in several source files without duplicate definitions, and a pointer to one, such as an
 * errorText, stays valid for the whole run.
 */
#pragma once
// Operand error texts; the driver puts "error  " (or the macro prefix and a
// blank) in front of them.

namespace tarn_reference {

inline constexpr const char kTextUnknownLabel[] = "unknown label.";
inline constexpr const char kTextNoClosingQuote[] = "no closing quote found.";
inline constexpr const char kTextMathError[] = "error in math expression.";
inline constexpr const char kTextDivideByZero[] = "divide by zero error.";
// Worded differently from kTextNoClosingQuote, so the two cannot be swapped without changing the
// printed message.
inline constexpr const char kTextNoEndQuote[] = "no end quote found.";
inline constexpr const char kTextFirstUnknown[] = "first parameter unknown.";
inline constexpr const char kTextSecondUnknown[] = "second parameter unknown.";
inline constexpr const char kTextThirdUnknown[] = "third parameter unknown.";
inline constexpr const char kTextTooLarge[] = "parameter too large.";
inline constexpr const char kTextOutOfRange[] = "parameter is out of range.";
inline constexpr const char kTextThreeBit[] = "first parameter must be a three bit value.";
inline constexpr const char kTextSecondByte[] = "second parameter must be a byte value.";
inline constexpr const char kTextThirdRange[] = "third parameter out of range.";
inline constexpr const char kTextValueUnknown[] = "parameter value unknown.";
inline constexpr const char kTextBadBase[] = "parameter must be 2,8,10, or 16 (base 10).";

}  // namespace tarn_reference
