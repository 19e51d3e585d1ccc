#pragma once
// Number texts shared by the text outputs: upper-case hexadecimal and
// right-aligned decimal, appended to a line being built or written into a
// character buffer.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tarn {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The two hex digits of every byte, so a byte is written in one step.
inline constexpr std::array<char, 512> kHexPairs = [] {
  std::array<char, 512> pairs{};
  for (int i = 0; i < 256; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = kHexDigits[i >> 4];
    pairs[static_cast<std::size_t>(2 * i + 1)] = kHexDigits[i & 0xF];
  }
  return pairs;
}();

// Writes digits hex digits of value at out; returns the end.
inline char* PutHex(char* out, unsigned value, int digits) {
  int i = digits;
  for (; i >= 2; value >>= 8) {
    i -= 2;
    std::memcpy(out + i, &kHexPairs[(value & 0xFF) * 2], 2);
  }
  if (i == 1) out[0] = kHexDigits[value & 0xF];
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

// A number written padded to a width that mostly grows by one from one
// use to the next (the listing's line number): its text is kept and
// carried in place instead of being divided out each time.
class CountingDecimal {
 public:
  explicit CountingDecimal(int width) : width_(width) {}
  // What PutDecimal(out, value, width) writes.
  std::string_view Text(unsigned long value) {
    if (!known_ || value != value_) {
      if (known_ && value == value_ + 1) {
        Advance();
      } else {
        start_ = kChars - static_cast<int>(PutDecimal(digits_, value, width_) - digits_);
        for (int i = kChars - 1, j = kChars - start_ - 1; j >= 0; --i, --j) text_[i] = digits_[j];
      }
      value_ = value;
      known_ = true;
    }
    return std::string_view(text_ + start_, static_cast<std::size_t>(kChars - start_));
  }

 private:
  static constexpr int kChars = 24;
  void Advance() {
    for (int i = kChars - 1;; --i) {
      if (i < start_) {  // every digit was 9: one digit more
        text_[--start_] = '1';
        return;
      }
      char& c = text_[i];
      if (c == '9') {
        c = '0';
        continue;
      }
      c = c == ' ' ? '1' : static_cast<char>(c + 1);
      return;
    }
  }
  int width_;
  bool known_ = false;
  unsigned long value_ = 0;
  int start_ = kChars;
  char text_[kChars];
  char digits_[kChars];
};

inline void AppendDecimal(std::string& out, unsigned long value, int width = 0, char pad = ' ') {
  char text[48];
  out.append(text, static_cast<std::size_t>(PutDecimal(text, value, width > 24 ? 24 : width, pad) - text));
}

inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace tarn
