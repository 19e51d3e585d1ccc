/*
 * Computes one optional operation on two values and prints the low 16 bits in hex, signed decimal,
 * octal and binary.
 */
#include "commands/eval_command.h"

#include <cstdio>

#include "commands/parse_value.h"
#include "commands/sim_context.h"

namespace zev {

std::string FormatEvaluation(uint16_t result) {
  char text[48];
  // Only the decimal is signed: $FFFF gives "FFFFH -1T 177777O" and sixteen ones.
  std::snprintf(text, sizeof text, "%04XH %dT %06oO ", static_cast<unsigned>(result),
                static_cast<int>(static_cast<int16_t>(result)), static_cast<unsigned>(result));
  std::string line = text;
  for (int bit = 15; bit >= 0; --bit) line += ((result >> bit) & 1) != 0 ? '1' : '0';
  return line + "Q";
}

// a is unsigned, b signed 16-bit; the arithmetic is 32-bit and the low 16
// bits are kept.
void Evaluate(SimContext& c, const CommandArgs& args) {
  int32_t result = args.value;
  // Without a one-character operator the first value is shown unchanged, as it is for an unknown
  // operator.
  if (args.tokens.count > 2 && args.tokens.text[2].size() == 1) {
    const int32_t a = args.value;
    // As b, $FFFF is -1, so 5 * $FFFF gives -5, shown as FFFBH.
    const int32_t b = static_cast<int16_t>(ParseValue(c, args.tokens, 3).value);
    switch (args.tokens.text[2][0]) {
      case '+': result = a + b; break;
      case '-': result = a - b; break;
      case '*': result = a * b; break;
      case '/':
        if (b == 0) {
          c.sink.WriteLine("Division by zero.");
          return;
        }
        result = a / b;
        break;
      default: break;
    }
  }
  c.sink.WriteLine(FormatEvaluation(static_cast<uint16_t>(result)));
}

}  // namespace zev
