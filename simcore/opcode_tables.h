#pragma once
// Per-opcode facts shared by the core and the disassembler. Rows 256 and
// 257 stand for an XX and a UU opcode cell.

#include <array>
#include <cstdint>

namespace zev {

// Instruction length in bytes: the published lengths; 1 for undefined
// opcodes and for the XX and UU rows.
extern const std::array<std::uint8_t, 258> LengthTable;
// Bus cycles: the published 68HC05 counts; 0 for undefined opcodes.
extern const std::array<std::uint8_t, 256> CycleTable;

// False for every opcode the 68HC05 leaves undefined (and for XX, UU).
bool IsDefinedOpcode(unsigned opcode);

}  // namespace zev
