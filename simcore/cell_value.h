#pragma once
// The value of a simulated memory cell and of A and X: a byte, or one of the
// two states the chip model adds, uninitialised (XX) and unimplemented (UU).

#include <cstdint>
#include <string>

namespace zev {

// 0..255 a defined byte, 256 uninitialised ("XX"), 257 unimplemented ("UU").
using CellValue = std::uint16_t;

inline constexpr CellValue kCellXX = 256;
inline constexpr CellValue kCellUU = 257;

// A value is defined when its upper 8 bits are zero.
constexpr bool IsDefined(CellValue value) { return (value & 0xFF00) == 0; }

// Four upper-case hex digits of the low 16 bits: how addresses and the
// cycle counter are shown.
inline std::string Hex4(unsigned value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[(value >> 12) & 0xF], kDigits[(value >> 8) & 0xF], kDigits[(value >> 4) & 0xF],
                     kDigits[value & 0xF]};
}

// Two upper-case hex digits of the low 8 bits.
inline std::string Hex2(unsigned value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// Two upper-case hex digits, "XX" or "UU": how every window, command and
// message shows a byte. Any other undefined value shows as "UU".
inline std::string CellText(CellValue value) {
  if (value == kCellXX) return "XX";
  if (!IsDefined(value)) return "UU";
  return Hex2(value);
}

}  // namespace zev
