/*
 * Turns command tokens into 16-bit values. ParseNumber accepts or refuses a token as a whole, and
 * ParseValue asks the symbol table only after a refusal, so a token that reads as a number hides a
 * symbol of the same name.
 */
#include "commands/parse_value.h"

#include <array>

namespace zev {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

struct BaseSuffix {
  char suffix;
  unsigned base;
};

constexpr std::array<BaseSuffix, 4> kSuffixes{{{'H', 16}, {'T', 10}, {'O', 8}, {'Q', 2}}};

unsigned SuffixBase(char last) {
  for (const BaseSuffix& s : kSuffixes)
    if (s.suffix == last) return s.base;
  return 0;
}

}  // namespace

ParsedValue ParseNumber(std::string_view token) {
  ParsedValue result;
  if (token.empty()) return result;
  unsigned base = SuffixBase(token.back());
  if (base != 0)
    token.remove_suffix(1);
  else
    base = 16;
  // A suffix on its own, such as "H", is no number, but ParseValue can still look it up as a
  // symbol.
  if (token.empty()) return result;
  uint32_t value = 0;
  for (char c : token) {
    // Searching only the first `base` digits refuses digits too large for the base: "19O" fails at
    // the 9.
    const auto digit = kDigits.substr(0, base).find(c);
    if (digit == std::string_view::npos) return result;
    value = value * base + static_cast<uint32_t>(digit);
    // Tested after each digit, so the 32-bit value cannot wrap: "12345" stops at $12345.
    if (value > 0xFFFF) return result;
  }
  result.value = static_cast<uint16_t>(value);
  result.notAValue = false;
  return result;
}

ParsedValue ParseValue(std::string_view token, const SymbolLookup* symbols) {
  if (token.empty()) return {};
  ParsedValue result = ParseNumber(token);
  if (!result.notAValue) return result;
  if (symbols != nullptr) {
    const auto found = symbols->ValueOf(token);
    // A symbol with the value $FFFF counts as not found.
    if (found && *found != 0xFFFF) {
      result.value = *found;
      result.notAValue = false;
      return result;
    }
  }
  result.improper = true;
  return result;
}

ParsedValue ParseValue(const SimContext& context, const CommandTokens& tokens, int index) {
  if (index < 0 || index >= tokens.count) return {};
  return ParseValue(tokens.text[index], context.symbols);
}

}  // namespace zev
