#pragma once
// The instruction templates shared by the register line, DASM, the CODE
// window and the line assembler. A "^" marks where an operand goes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zev {

// What kind of operand a row's instruction takes; both directions use it.
enum class OperandClass : std::uint8_t {
  kNone = 0,           // inherent and ",X" forms
  kRelative = 9,       // branch target
  kDirect = 21,        // read-modify-write on a direct address
  kBitDirect = 22,     // BSET/BCLR: bit number and direct address
  kBitBranch = 24,     // BRSET/BRCLR: bit, direct address, branch target
  kAddress = 30,       // direct or extended address
  kIndexOffset = 31,   // 16-bit or 8-bit index offset
  kByte = 51,          // immediate byte or 8-bit offset of a RMW form
  kCellState = 98,     // an XX or UU opcode cell
  kUndefined = 99,     // an opcode the 68HC05 leaves undefined
};

struct MnemonicRow {
  std::string_view text;  // without the blank padding
  OperandClass operandClass;
  std::int16_t aliasOpcode;  // rows 258.. only: the opcode the form assembles to
};

inline constexpr int kMnemonicRows = 373;
inline constexpr int kRowWidth = 16;
inline constexpr int kRowXX = 256;  // shown for an uninitialised opcode cell
inline constexpr int kRowUU = 257;  // shown for an unimplemented opcode cell
inline constexpr int kFirstInputForm = 258;
inline constexpr std::int16_t kNoAlias = -1;

// Rows 0..255 by opcode, 256/257 for XX/UU, then input forms the line
// assembler also accepts.
extern const std::array<MnemonicRow, kMnemonicRows> kMnemonicTable;

// The row shown for an opcode cell: the opcode's own row, or 256/257.
int RowForOpcodeCell(std::uint16_t cell);

// The row text blank-padded to exactly 16 characters.
std::string PaddedRow(int row);

// The first row 0..372 whose padded text equals the padded form, or -1.
int FindRow(std::string_view form);

}  // namespace zev
