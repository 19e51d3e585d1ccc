#pragma once
// What the free-run engine may do at each cell without the full step: one
// flag byte per cell for fetches and one for data accesses, built at the
// start of a run from the map, the breakpoints and the run's target. The
// value byte stays in the machine's cell, whose upper byte marks XX and UU.

#include <array>
#include <cstdint>

#include "simcore/machine.h"

namespace zev::core {

// Fetch flags.
inline constexpr std::uint8_t kFetchSlow = 1;  // the instruction here goes through the full step
inline constexpr std::uint8_t kEndHere = 2;    // a step ending with its PC here ends through the full end

// Access flags.
inline constexpr std::uint8_t kReadSlow = 1;   // a register or hole: the read rules apply
inline constexpr std::uint8_t kWriteSlow = 2;  // anything but unwatched RAM
inline constexpr std::uint8_t kCopFeed = 4;    // the unwatched COP register: a write only feeds the watchdog

struct EngineCells {
  std::array<std::uint8_t, kMemorySize> fetch{};
  std::array<std::uint8_t, kMemorySize> access{};
};

// `stopAt` is the GOTIL target (above $3FF: none). The engine's code in
// RAM could change under it, so every RAM cell is a slow fetch; an
// instruction in EPROM is fast when its bytes are defined, its opcode is
// one the engine runs and it does not wrap past $3FF.
void BuildEngineCells(const Machine& machine, std::uint32_t stopAt, EngineCells& cells);

}  // namespace zev::core
