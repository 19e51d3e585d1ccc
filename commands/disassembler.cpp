/*
 * Turns memory cells into instruction text by filling the "^" marks of a mnemonic template. The
 * opcode cell selects a table row, which gives the length, the template and the operand class; the
 * class decides how the operand cells are read and whether they show as symbols or plain hex.
 * DisassembleLine puts the address in front and finds the next instruction, so a listing is made
 * by feeding its `next` back in. Undefined cells travel through as text instead of being used as
 * numbers.
 */
#include "commands/disassembler.h"

#include <cstdio>

#include "commands/mnemonic_table.h"
#include "simcore/cell_value.h"
#include "simcore/opcode_tables.h"

namespace zev {

namespace {

// A hex operand as the assembler would accept it back: no leading zeros,
// and a "0" in front of a leading letter so it cannot read as a name.
std::string HexOperand(std::uint16_t value) {
  // Four hex digits and the terminating null, enough for any 16-bit value.
  char text[5];
  std::snprintf(text, sizeof text, "%X", value);
  std::string digits = text;
  // $A0 becomes "0A0", while $1F stays "1F".
  if (digits[0] >= 'A' && digits[0] <= 'F') digits.insert(0, "0");
  return digits;
}

std::string ByteOperand(CellValue cell) {
  return IsDefined(cell) ? HexOperand(cell) : CellText(cell);
}

// Two bytes of a 16-bit operand; an undefined byte shows as XX or UU.
bool WordOf(CellValue high, CellValue low, std::uint16_t& word, std::string& undefinedText) {
  if (IsDefined(high) && IsDefined(low)) {
    // High byte first: $03 and $45 give $0345.
    word = static_cast<std::uint16_t>(high << 8 | low);
    return true;
  }
  undefinedText = CellText(high) + CellText(low);
  return false;
}

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string AddressOperand(const DisassemblySource& source, CellValue cell) {
  return IsDefined(cell) ? SymbolicAddress(source, cell) : CellText(cell);
}

// BRSET/BRCLR: the direct address stands before the ",target", so its name
// loses the padding.
std::string TrimmedAddressOperand(const DisassemblySource& source, CellValue cell) {
  return Trimmed(AddressOperand(source, cell));
}

// A branch target relative to the address after the instruction.
std::string TargetOperand(const DisassemblySource& source, std::uint16_t after, CellValue offset) {
  if (!IsDefined(offset)) return CellText(offset);
  // The offset is a signed byte: after $0102, $FE means -2 and the target is $0100. The cast back
  // to 16 bits makes the sum wrap within the address range.
  const auto target = static_cast<std::uint16_t>(after + static_cast<std::int8_t>(offset));
  return SymbolicAddress(source, target);
}

// Replaces only the first mark still present, so the calls for one template must come in the order
// its operands are printed. A template without a mark is left unchanged.
void ReplaceNextMark(std::string& text, const std::string& operand) {
  const auto mark = text.find('^');
  if (mark != std::string::npos) text.replace(mark, 1, operand);
}

CellValue Peek(const DisassemblySource& source, std::uint32_t address) {
  return PeekCell(source.machine, address);
}

int LengthOf(CellValue opcodeCell) { return LengthTable[RowForOpcodeCell(opcodeCell)]; }

std::string BytesColumn(CellValue opcode, CellValue second, CellValue third, int length) {
  std::string column = CellText(opcode);
  if (length >= 2) column += CellText(second);
  if (length >= 3) column += CellText(third);
  // Pads to a fixed width so the mnemonics line up whatever the instruction length.
  column.resize(7, ' ');
  return column;
}

}  // namespace

std::string SymbolicAddress(const DisassemblySource& source, std::uint16_t value) {
  // Tested before the symbols, so a map name with the value 0 is not shown.
  if (value == 0) return "PORTA";
  if (source.symbols != nullptr) {
    if (auto name = source.symbols->NameOf(value)) {
      std::string padded = Trimmed(*name);
      // A name of nothing but blanks counts as no name and falls through to the hex digits.
      if (!padded.empty()) {
        if (padded.size() < kSymbolFieldWidth) padded.resize(kSymbolFieldWidth, ' ');
        return padded;
      }
    }
  }
  return Hex4(value);
}

std::string TrimmedSymbolicAddress(const DisassemblySource& source, std::uint16_t value) {
  return Trimmed(SymbolicAddress(source, value));
}

std::string FormatInstruction(const DisassemblySource& source, std::uint16_t address) {
  const CellValue opcode = Peek(source, address);
  const int length = LengthOf(opcode);
  // Cells beyond the instruction's length are not peeked; the 0 only fills the variable.
  const CellValue second = length >= 2 ? Peek(source, address + 1) : 0;
  const CellValue third = length >= 3 ? Peek(source, address + 2) : 0;
  const int row = RowForOpcodeCell(opcode);
  std::string text = PaddedRow(row);
  std::uint16_t word = 0;
  std::string undefinedWord;

  switch (kMnemonicTable[row].operandClass) {
    case OperandClass::kRelative:
      // Branches count from the following instruction, hence address + 2 here and address + 3 for
      // the longer bit branches below.
      ReplaceNextMark(text, TargetOperand(source, static_cast<std::uint16_t>(address + 2), second));
      break;
    case OperandClass::kBitBranch:
      ReplaceNextMark(text, TrimmedAddressOperand(source, second));
      ReplaceNextMark(text, TargetOperand(source, static_cast<std::uint16_t>(address + 3), third));
      break;
    case OperandClass::kAddress:
      // Below $C0 the address is a single byte; from $C0 up it takes both operand bytes.
      if (opcode < 0xC0) {
        ReplaceNextMark(text, AddressOperand(source, second));
      } else if (WordOf(second, third, word, undefinedWord)) {
        ReplaceNextMark(text, SymbolicAddress(source, word));
      } else {
        ReplaceNextMark(text, undefinedWord);
      }
      break;
    case OperandClass::kDirect:
    case OperandClass::kBitDirect:
      ReplaceNextMark(text, AddressOperand(source, second));
      break;
    case OperandClass::kIndexOffset:
      // From $E0 up the offset is one byte, otherwise two. Either way it prints as a plain number,
      // without a symbol lookup.
      if (opcode >= 0xE0) {
        ReplaceNextMark(text, ByteOperand(second));
      } else if (WordOf(second, third, word, undefinedWord)) {
        ReplaceNextMark(text, HexOperand(word));
      } else {
        ReplaceNextMark(text, undefinedWord);
      }
      break;
    case OperandClass::kByte:
      ReplaceNextMark(text, ByteOperand(second));
      break;
    default:
      break;
  }
  return BytesColumn(opcode, second, third, length) + text;
}

DisassembledLine DisassembleLine(const DisassemblySource& source, std::uint16_t address) {
  std::string text = SymbolicAddress(source, address);
  // Cuts a padded 16-character symbol as well as filling up "0300". With the blank and the seven
  // byte columns, 22 of the 41 characters remain for the instruction, and longer text is cut.
  text.resize(11, ' ');
  text += ' ';
  text += FormatInstruction(source, address);
  text.resize(kDisassemblyWidth, ' ');
  return {text, static_cast<std::uint16_t>(address + LengthOf(Peek(source, address)))};
}

std::string RegisterLineText::FormatInstruction(const Machine& machine, std::uint16_t address) {
  // The zev:: prefix is needed: inside the class the plain name would find this method instead of
  // the free function.
  return zev::FormatInstruction({machine, context_.symbols}, address);
}

}  // namespace zev
