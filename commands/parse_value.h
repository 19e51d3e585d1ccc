#pragma once
// The simulator's one number reader: hexadecimal unless the last character
// is H, T, O or Q (16, 10, 8, 2), 16 bits, and a symbol name when the token
// is no number.

#include <cstdint>
#include <string_view>

#include "commands/sim_context.h"

namespace zev {

struct ParsedValue {
  uint16_t value = 0;
  bool notAValue = true;
  bool improper = false;  // neither a number nor a known symbol
};

// A number in the given digits only; no symbol lookup.
ParsedValue ParseNumber(std::string_view token);

// A number, else a symbol (debug map, then temporary symbols).
ParsedValue ParseValue(std::string_view token, const SymbolLookup* symbols);

// Token `index` of a line (0 is the command word); a missing token is not a
// value.
ParsedValue ParseValue(const SimContext& context, const CommandTokens& tokens, int index);

}  // namespace zev
