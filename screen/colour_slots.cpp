/*
 * Turns the text typed for a colour slot into an attribute byte, or into nothing when it holds no
 * usable number.
 */
#include "screen/colour_slots.h"

namespace zev {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::uint8_t> ParseColourEntry(std::string_view typed) {
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  if (typed.empty()) return std::nullopt;
  if (typed.front() == '$') typed.remove_prefix(1);
  if (typed.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : typed) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    // The mask keeps the last four digits, so long input cannot overflow. "9F" gives $9F here and
    // $1F once bit 7 is dropped.
    value = (value << 4 | static_cast<unsigned>(digit)) & 0xFFFF;
  }
  return static_cast<std::uint8_t>(value & 0x7F);
}

}  // namespace zev
