#pragma once
// Encodes one machine-instruction row with its operands: the pass-1 size
// choice of the direct-or-extended and auto-offset forms, and the pass-2
// bytes of every form.

#include <cstdint>

#include "tests/assembler/reference/expressions.h"
#include "tests/assembler/reference/operation_table.h"
#include "tests/assembler/reference/pattern_builder.h"

namespace tarn_reference {

// How a size-choosing instruction was sized in pass 1.
enum SizeDecision : uint8_t {
  kSizeLong = 0,
  kSizeShort = 1,        // direct-or-extended: direct
  kSizeNone = 1,         // auto-offset: no offset
  kSizeShortOffset = 2,  // auto-offset: 8-bit offset
};

constexpr bool ChoosesSize(FormCode form) {
  return form == FormCode::kDirectOrExtended || form == FormCode::kAutoOffset;
}

struct SizeChoice {
  SizeDecision decision = kSizeLong;
  int adjustment = 0;  // added to the row's length
};

// Pass 1: an operand that cannot be evaluated yet keeps the long form.
SizeChoice Pass1Size(const OperationEntry& row, ParameterList& parameters,
                     OperandEvaluator& evaluator);

struct EncodedInstruction {
  uint8_t bytes[3] = {};
  int count = 0;
  int adjustment = 0;
  const char* errorText = nullptr;  // set when the operands are refused
};

// Pass 2. decision is the pass-1 choice for size-choosing rows.
EncodedInstruction Encode(const OperationEntry& row, ParameterList& parameters,
                          OperandEvaluator& evaluator, SizeDecision decision);

}  // namespace tarn_reference
