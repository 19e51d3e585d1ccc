#pragma once
// Number texts shared by the text outputs: upper-case hexadecimal and
// right-aligned decimal, appended to a line being built or written into a
// character buffer.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Writes digits hex digits of value at out; returns the end.
inline char* PutHex(char* out, unsigned value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = kHexDigits[value & 0xF];
    value >>= 4;
  }
  return out + digits;
}

inline void AppendHex(std::string& out, unsigned value, int digits) {
  char text[8];
  out.append(text, static_cast<std::size_t>(PutHex(text, value, digits) - text));
}

// Decimal, padded on the left with `pad` to at least `width` characters.
inline char* PutDecimal(char* out, unsigned long value, int width = 0, char pad = ' ') {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = count; i < width; ++i) *out++ = pad;
  while (count > 0) *out++ = digits[--count];
  return out;
}

inline void AppendDecimal(std::string& out, unsigned long value, int width = 0, char pad = ' ') {
  char text[48];
  out.append(text, static_cast<std::size_t>(PutDecimal(text, value, width > 24 ? 24 : width, pad) - text));
}

inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace tarn
