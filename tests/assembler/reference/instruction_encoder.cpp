/*
 * Encodes one instruction from its table row and operands. Pass1Size picks a length while labels
 * may still be unknown, and Encode later takes that decision as given, because the addresses of
 * later labels depend on it. Encode copies the row's opcodes, and the helper for the row's form
 * then patches or replaces them. The helpers share the evaluator, whose value is overwritten by
 * each operand, so it must be used before the next one is evaluated.
 */
#include "tests/assembler/reference/instruction_encoder.h"

#include "tests/assembler/reference/operand_texts.h"

namespace tarn_reference {
namespace {

// Evaluates operand k (0-based); on failure the encoder's own text replaces
// the evaluator's, except for division by zero, which ends the assembly
// with its own text.
bool Operand(ParameterList& parameters, int k, OperandEvaluator& evaluator,
             const char* failureText, EncodedInstruction& out) {
  // A missing operand is handled like one that failed to evaluate and gets the same text.
  if (k >= parameters.count) {
    evaluator.error = true;
  } else {
    evaluator.EvaluateOperand(parameters.slots[k]);
  }
  evaluator.stringLength = 0;  // a quoted operand of an instruction is just its first code
  // EvaluateOperand does nothing while the error flag is set, so an error left from before the
  // call ends here as well.
  if (!evaluator.error) return true;
  out.errorText = evaluator.divideByZero ? kTextDivideByZero : failureText;
  return false;
}

bool Refuse(EncodedInstruction& out, const char* text) {
  out.errorText = text;
  return false;
}

// Branch offsets are stored as one signed byte. The distance is taken in
// 16-bit arithmetic, so a target written as a negative number (0-2 from
// $0000) wraps like every other value.
bool BranchOffset(uint16_t target, uint16_t from, const char* rangeText, uint8_t& offset,
                  EncodedInstruction& out) {
  const int distance = static_cast<int16_t>(static_cast<uint16_t>(target - from));
  if (distance < -128 || distance > 127) return Refuse(out, rangeText);
  // A branch to itself from $0200 has from = $0202, so the distance is -2, stored as 254, or 0xFE.
  offset = static_cast<uint8_t>(distance < 0 ? distance + 256 : distance);
  return true;
}

bool BitOperands(ParameterList& parameters, OperandEvaluator& evaluator,
                 EncodedInstruction& out) {
  if (!Operand(parameters, 0, evaluator, kTextFirstUnknown, out)) return false;
  // Values are unsigned, so -1 arrives as 65535 and is refused here too.
  if (evaluator.value > 7) return Refuse(out, kTextThreeBit);
  // Set and clear opcodes alternate, so each bit number is two opcodes further on: BSET 3 is 0x10
  // + 6 = 0x16.
  out.bytes[0] = static_cast<uint8_t>(out.bytes[0] + 2 * evaluator.value);
  if (!Operand(parameters, 1, evaluator, kTextSecondUnknown, out)) return false;
  if (evaluator.value > 255) return Refuse(out, kTextSecondByte);
  out.bytes[1] = static_cast<uint8_t>(evaluator.value);
  return true;
}

void EncodeFixed(const OperationEntry& row, ParameterList& parameters,
                 OperandEvaluator& evaluator, EncodedInstruction& out) {
  if (!Operand(parameters, 0, evaluator, kTextFirstUnknown, out)) return;
  unsigned rest = evaluator.value;
  // Fills the operand bytes from the last one back, which leaves the high byte first. Whatever
  // remains did not fit: with length 2, $0140 stores 0x40 and leaves 1, which is refused below.
  for (int at = row.length - 1; at >= 1; --at) {
    out.bytes[at] = static_cast<uint8_t>(rest & 0xFF);
    rest >>= 8;
  }
  if (rest != 0) Refuse(out, kTextTooLarge);
}

// The opcodes are ordered from the shortest form up: none, one-byte and two-byte offset for
// kAutoOffset, direct and extended otherwise. The short forms store the low byte without looking
// at the high one, so they rely on a decision made for a value of at most 255. Any other decision
// takes three bytes.
void EncodeSized(const OperationEntry& row, ParameterList& parameters,
                 OperandEvaluator& evaluator, SizeDecision decision, EncodedInstruction& out) {
  if (!Operand(parameters, 0, evaluator, kTextFirstUnknown, out)) return;
  const uint8_t high = static_cast<uint8_t>(evaluator.value >> 8);
  const uint8_t low = static_cast<uint8_t>(evaluator.value);
  const bool autoOffset = row.form == FormCode::kAutoOffset;
  if (autoOffset && decision == kSizeNone) {
    out.count = 1;
    out.adjustment = -2;
    out.bytes[0] = row.opcodes[0];
  } else if ((autoOffset && decision == kSizeShortOffset) ||
             (!autoOffset && decision == kSizeShort)) {
    out.count = 2;
    out.adjustment = -1;
    out.bytes[0] = row.opcodes[autoOffset ? 1 : 0];
    out.bytes[1] = low;
  } else {
    out.count = 3;
    out.bytes[0] = row.opcodes[autoOffset ? 2 : 1];
    out.bytes[1] = high;
    out.bytes[2] = low;
  }
}

}  // namespace

SizeChoice Pass1Size(const OperationEntry& row, ParameterList& parameters,
                     OperandEvaluator& evaluator) {
  SizeChoice choice;
  if (parameters.count < 1) return choice;
  bool known = evaluator.EvaluateOperand(parameters.slots[0]);
  // Division by zero keeps its flag and ends the assembly even in this pass.
  if (!evaluator.divideByZero) evaluator.ClearError();  // a forward reference is no error here
  // An unknown value leaves the default choice, since its size can't be judged yet.
  if (!known) return choice;
  const uint16_t v = evaluator.value;
  if (row.form == FormCode::kDirectOrExtended) {
    // Zero counts as short here, because a direct address still needs its byte. With an indexed
    // operand, zero can drop the offset altogether and saves two bytes.
    if (v <= 255) choice = {kSizeShort, -1};
  } else if (v == 0) {
    choice = {kSizeNone, -2};
  } else if (v <= 255) {
    choice = {kSizeShortOffset, -1};
  }
  return choice;
}

EncodedInstruction Encode(const OperationEntry& row, ParameterList& parameters,
                          OperandEvaluator& evaluator, SizeDecision decision) {
  EncodedInstruction out;
  out.count = row.length;
  for (int i = 0; i < row.length && i < 3; ++i) out.bytes[i] = row.opcodes[i];
  const uint16_t location = evaluator.location;
  switch (row.form) {
    case FormCode::kInherent:
      break;
    case FormCode::kFixed:
      EncodeFixed(row, parameters, evaluator, out);
      break;
    // The processor counts from the next instruction, hence location + 2 here and + 3 for the
    // three-byte bit branches.
    case FormCode::kRelative:
      if (Operand(parameters, 0, evaluator, kTextFirstUnknown, out))
        BranchOffset(evaluator.value, static_cast<uint16_t>(location + 2), kTextOutOfRange,
                     out.bytes[1], out);
      break;
    case FormCode::kBit:
      BitOperands(parameters, evaluator, out);
      break;
    case FormCode::kBitBranch:
      // The && keeps the first failure: the branch target is not evaluated once a bit operand was
      // refused, so its text can't replace the earlier one.
      if (BitOperands(parameters, evaluator, out) &&
          Operand(parameters, 2, evaluator, kTextThirdUnknown, out))
        BranchOffset(evaluator.value, static_cast<uint16_t>(location + 3), kTextThirdRange,
                     out.bytes[2], out);
      break;
    case FormCode::kDirectOrExtended:
    case FormCode::kAutoOffset:
      EncodeSized(row, parameters, evaluator, decision, out);
      break;
    default:
      break;
  }
  // Refusals for range or size set the text alone, so the flag is raised here for all failures
  // alike.
  if (out.errorText != nullptr) evaluator.error = true;
  return out;
}

}  // namespace tarn_reference
