#pragma once
// Symbols, macro names, conditional variables and operation patterns are
// 16-character texts padded with blanks, compared byte by byte.

#include <cstring>
#include <string>
#include <string_view>

namespace tarn {

inline constexpr int kNameChars = 16;

struct FixedName {
  char text[kNameChars];

  static FixedName From(std::string_view source) {  // cut or padded to 16
    FixedName name;
    std::size_t n = source.size() < kNameChars ? source.size() : kNameChars;
    std::memcpy(name.text, source.data(), n);
    std::memset(name.text + n, ' ', kNameChars - n);
    return name;
  }
  int Compare(const FixedName& other) const { return std::memcmp(text, other.text, kNameChars); }
  bool operator==(const FixedName& other) const { return Compare(other) == 0; }
  bool operator<(const FixedName& other) const { return Compare(other) < 0; }
  std::string_view Trimmed() const {  // without the padding
    std::size_t n = kNameChars;
    while (n > 0 && text[n - 1] == ' ') --n;
    return std::string_view(text, n);
  }
};

}  // namespace tarn
