#pragma once
// Symbols, macro names, conditional variables and operation patterns are
// 16-character texts padded with blanks, compared byte by byte.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace tarn {

inline constexpr int kNameChars = 16;

struct FixedName {
  char text[kNameChars];

  static FixedName From(std::string_view source) {  // cut or padded to 16
    FixedName name;
    std::memset(name.text, ' ', kNameChars);
    const std::size_t n = source.size() < kNameChars ? source.size() : kNameChars;
    const char* from = source.data();
    // Fixed-size overlapping copies: this runs for every label and name
    // looked up, and a library call costs more than the name.
    if (n >= 8) {
      std::memcpy(name.text, from, 8);
      std::memcpy(name.text + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(name.text, from, 4);
      std::memcpy(name.text + n - 4, from + n - 4, 4);
    } else {
      for (std::size_t i = 0; i < n; ++i) name.text[i] = from[i];
    }
    return name;
  }
  // Byte order comparison as two 8-byte words: this runs for every
  // table search and symbol lookup.
  constexpr int Compare(const FixedName& other) const {
    for (int half = 0; half < 2; ++half) {
      uint64_t a = Word(half), b = other.Word(half);
      if (a != b) return a < b ? -1 : 1;
    }
    return 0;
  }
  constexpr bool operator==(const FixedName& other) const {
    return Word(0) == other.Word(0) && Word(1) == other.Word(1);
  }
  constexpr bool operator<(const FixedName& other) const { return Compare(other) < 0; }
  // Half 0 or 1 of the text as a number whose order is the byte order.
  constexpr uint64_t Word(int half) const {
    if (std::is_constant_evaluated()) {
      uint64_t w = 0;
      for (int i = 0; i < 8; ++i) w = w << 8 | static_cast<unsigned char>(text[8 * half + i]);
      return w;
    }
    uint64_t w;
    std::memcpy(&w, text + 8 * half, 8);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
  }
  std::string_view Trimmed() const {  // without the padding
    std::size_t n = kNameChars;
    while (n > 0 && text[n - 1] == ' ') --n;
    return std::string_view(text, n);
  }
};

// The name a label takes inside macro expansion number `expansion`: the
// label, ':' and the number as four upper-case hex digits (LOOP:0003). The
// definition and the lookup must build it the same way.
inline FixedName MacroLocalName(std::string_view label, unsigned expansion) {
  constexpr char kHex[] = "0123456789ABCDEF";
  char local[kNameChars];
  std::size_t n = label.size() < kNameChars - 5 ? label.size() : kNameChars - 5;
  std::memcpy(local, label.data(), n);
  local[n++] = ':';
  for (int shift = 12; shift >= 0; shift -= 4) local[n++] = kHex[(expansion >> shift) & 0xF];
  return FixedName::From(std::string_view(local, n));
}

// Row 1..rows of a table sorted by name whose name matches, or 0. The
// bisection stops with two candidates left and tries both.
template <typename RowName>
constexpr int FindNameRow(const FixedName& name, int rows, RowName rowName) {
  int low = 1;
  int high = rows;
  int mid = low + (high - low) / 2;
  for (;;) {
    int order = name.Compare(rowName(mid));
    if (order == 0 || high - low <= 1) break;
    if (order > 0) {
      low = mid;
    } else {
      high = mid;
    }
    mid = low + (high - low) / 2;
  }
  if (name == rowName(mid)) return mid;
  if (name == rowName(high)) return high;
  return 0;
}

}  // namespace tarn
