#pragma once
// Per-opcode facts shared by the core and the disassembler. Rows 256 and
// 257 stand for an XX and a UU opcode cell.

#include <array>
#include <cstdint>

namespace zev {

// Instruction length in bytes: the published lengths; 1 for undefined
// opcodes and for the XX and UU rows. Bus cycles: the published 68HC05
// counts; 0 for undefined opcodes. Constants, so that the free-run engine
// compiles each opcode's count into its step.
//
// Rows are opcode high nibbles $0x..$Fx; columns the low nibble. Undefined
// opcodes are length 1 and take 0 cycles.
// clang-format off
inline constexpr std::array<std::uint8_t, 258> LengthTable = {
  3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // $0x BRSET/BRCLR
  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // $1x BSET/BCLR
  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // $2x branches
  2, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2,  // $3x direct RMW
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // $4x on A
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // $5x on X
  2, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2,  // $6x 8-bit offset RMW
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // $7x indexed RMW
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // $8x
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // $9x
  2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 1, 2, 2, 1,  // $Ax immediate, BSR
  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // $Bx direct
  3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // $Cx extended
  3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,  // $Dx 16-bit offset
  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // $Ex 8-bit offset
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // $Fx indexed
  1, 1,                                            // XX, UU
};

inline constexpr std::array<std::uint8_t, 256> CycleTable = {
  5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,   // $0x
  5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,   // $1x
  3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,   // $2x
  5, 0, 0, 5, 5, 0, 5, 5, 5, 5, 5, 0, 5, 4, 0, 5,   // $3x  TST 4
  3, 0, 11, 3, 3, 0, 3, 3, 3, 3, 3, 0, 3, 3, 0, 3,  // $4x  MUL 11
  3, 0, 0, 3, 3, 0, 3, 3, 3, 3, 3, 0, 3, 3, 0, 3,   // $5x
  6, 0, 0, 6, 6, 0, 6, 6, 6, 6, 6, 0, 6, 5, 0, 6,   // $6x  TST 5
  5, 0, 0, 5, 5, 0, 5, 5, 5, 5, 5, 0, 5, 4, 0, 5,   // $7x  TST 4
  9, 6, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2,  // $8x  RTI RTS SWI STOP WAIT
  0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 0, 2,   // $9x
  2, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 2, 0, 6, 2, 0,   // $Ax  BSR 6
  3, 3, 3, 3, 3, 3, 3, 4, 3, 3, 3, 3, 2, 5, 3, 4,   // $Bx
  4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 3, 6, 4, 5,   // $Cx
  5, 5, 5, 5, 5, 5, 5, 6, 5, 5, 5, 5, 4, 7, 5, 6,   // $Dx
  4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 3, 6, 4, 5,   // $Ex
  3, 3, 3, 3, 3, 3, 3, 4, 3, 3, 3, 3, 2, 5, 3, 4,   // $Fx
};
// clang-format on

// False for every opcode the 68HC05 leaves undefined (and for XX, UU).
constexpr bool IsDefinedOpcode(unsigned opcode) { return opcode < 256 && CycleTable[opcode] != 0; }

}  // namespace zev
