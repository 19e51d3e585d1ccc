#pragma once
// Operand values: numbers in every base, labels (with the 68HC705K1
// register names as fall-back), the location counter, quoted strings and
// braced expressions, all as signed 16-bit values that wrap.

#include <cstdint>
#include <string_view>

#include "tests/assembler/reference/fixed_name.h"

namespace tarn_reference {

inline constexpr int kParameterChars = 150;
inline constexpr int kMaxParameters = 40;

// One operand as the pattern builder collected it.
struct ParameterText {
  char text[kParameterChars];
  int length = 0;
  std::string_view View() const { return std::string_view(text, static_cast<std::size_t>(length)); }
  void Assign(std::string_view source) {
    length = source.size() < kParameterChars ? static_cast<int>(source.size()) : kParameterChars;
    for (int i = 0; i < length; ++i) text[i] = source[static_cast<std::size_t>(i)];
  }
};

// User symbols; the driver's symbol tree implements it.
class SymbolLookup {
 public:
  virtual ~SymbolLookup() = default;
  virtual bool FindSymbol(const FixedName& name, uint16_t& value) const = 0;
};

// The register and memory names of the 68HC705K1 every source may use.
bool LookupPredefined(const FixedName& name, uint16_t& value);

class OperandEvaluator {
 public:
  explicit OperandEvaluator(const SymbolLookup& symbols) : symbols_(symbols) {}

  // Context of the line being assembled.
  int base = 16;
  uint16_t location = 0;
  unsigned expansionCounter = 0;

  // Error state of the line: the flag, an optional text, and division by
  // zero, which ends the assembly even where other failures are ignored.
  bool error = false;
  const char* errorText = nullptr;
  bool divideByZero = false;
  bool labelFound = true;  // outcome of the last label lookup

  // Result of the last evaluation.
  uint16_t value = 0;
  int stringLength = 0;  // 0 unless the operand was a quoted string
  uint8_t chars[kParameterChars] = {};

  void ClearError() {
    error = false;
    errorText = nullptr;
  }
  // Nothing happens while the error flag is set. A failed plain term is
  // retried as the expression {text}; the slot keeps that form.
  bool EvaluateOperand(ParameterText& slot);
  bool EvaluateTerm(std::string_view text);
  bool LookupSymbol(const FixedName& name, uint16_t& result);

 private:
  bool Fail(const char* text = nullptr);
  bool EvaluateNumber(std::string_view text);
  bool EvaluateString(std::string_view text);
  bool EvaluateLabel(std::string_view text);
  bool EvaluateExpression(std::string_view text);

  const SymbolLookup& symbols_;
  int expressionDepth_ = 0;
};

}  // namespace tarn_reference
