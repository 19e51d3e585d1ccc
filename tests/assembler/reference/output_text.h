#pragma once
// Number texts shared by the text outputs: upper-case hexadecimal and
// right-aligned decimal, appended to a line being built.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn_reference {

inline void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// Decimal, padded on the left with `pad` to at least `width` characters.
inline void AppendDecimal(std::string& out, unsigned long value, int width = 0, char pad = ' ') {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = count; i < width; ++i) out += pad;
  while (count > 0) out += digits[--count];
}

inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace tarn_reference
