// What the programmer keeps for the whole run of the simulator: the image
// of the bytes to program with their flags (a flag once set stays set), the
// personality image, and the menu item chosen last.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace zev {

inline constexpr std::uint16_t kProgramFirst = 0x200;
inline constexpr std::uint16_t kProgramLast = 0x3FF;

struct ProgrammerImage {
  std::array<std::uint8_t, 0x400> bytes{};
  std::bitset<0x400> flags;  // the addresses to be programmed
};

// 64 bytes; a bit is one when its byte is exactly $80.
using PersonalityImage = std::array<std::uint8_t, 64>;

struct ProgrammerState {
  ProgrammerImage image;
  PersonalityImage personality{};
  int lastChoice = 3;  // blank check is highlighted the first time
};

}  // namespace zev
