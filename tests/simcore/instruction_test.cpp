// Results, flags, cycles and lengths of the instruction families, one step
// each from $200 after a reset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simcore/opcode_tables.h"
#include "test_chip.h"

namespace zev {
namespace {

using testing::Chip;

// Runs a single instruction per table row on a newly built chip and checks the complete visible
// result: registers, flags, program counter, stack pointer, cycles and chosen memory cells. A row
// of kCases gives the instruction bytes, the state before the step and the state expected after
// it. The test body boots the chip with the bytes at $200, overlays the row's memory, registers
// and flags, decodes, steps once and compares. A Cell pairs an address with a value, and serves
// both to seed memory before the step and to name what must be found there afterwards.
struct Cell {
  std::uint16_t address;
  CellValue value;
};

// Flags as five characters H I N Z C.
std::uint8_t Flags(const char* hinzc) {
  // The three high bits have no letter in the string and start as ones, so expected values compare
  // equal only if the chip's CCR reads them as ones too.
  std::uint8_t ccr = 0xE0;
  // Character 0 lands in bit 4 and character 4 in bit 0: "01001" sets bits 3 and 0 and gives 0xE9.
  // Anything but '1' counts as clear. Five characters are read without a length check, so a
  // shorter string would be read past its end.
  for (int i = 0; i < 5; ++i) ccr |= static_cast<std::uint8_t>((hinzc[i] == '1') << (4 - i));
  return ccr;
}

// Rows fill these fields by position, so a new field belongs at the end with a default, or every
// row shifts.
struct InstructionCase {
  const char* name;
  // The opcode comes first, then its operand bytes in memory order. It must not be empty, because
  // the test indexes CycleTable with the first entry.
  std::vector<int> code;
  // CellValue rather than a byte, because a register may also hold the XX or UU marker.
  CellValue a, x;
  const char* flagsIn;
  // Written after the boot. A cell not listed here keeps what the boot left in it, which "CLR
  // direct of XX" relies on.
  std::vector<Cell> memoryIn;
  CellValue aOut, xOut;
  const char* flagsOut;
  // Branches count from the address after the instruction: "BRCLR taken backwards" is three bytes
  // long, so 0x203 plus offset 0xFD (-3) gives 0x200.
  std::uint16_t pcOut;
  // Checked twice, against the counter after the step and against the opcode's entry in
  // CycleTable.
  std::uint32_t cycles;
  // Only the cells listed are compared; left empty, the row says nothing about memory.
  std::vector<Cell> memoryOut = {};
  // The defaults still demand something: a row that omits them requires SP to stay at 0xFF. In
  // "JSR wraps the stack" SP starts at 0xE0, the low return byte 0x03 goes to $E0, the high byte
  // 0x02 to $FF, and SP ends at 0xFE.
  std::uint8_t spIn = 0xFF, spOut = 0xFF;
};

// GoogleTest finds this through the argument's namespace and prints the row's name in failures
// instead of a dump of its bytes.
void PrintTo(const InstructionCase& c, std::ostream* os) { *os << c.name; }

// Used as input where an instruction must overwrite a register (CLRA turns it into 0x00) or leave
// it alone (STX direct still has it in A afterwards).
constexpr CellValue XX = kCellXX;
// Expected when a load reads the hole at $02; N and Z both come out clear, although Z was set
// before.
constexpr CellValue UU = kCellUU;

// Where it matters, flags go in opposite to what is expected, so a flag left stale shows up: "LDA
// zero" enters with N set and leaves with only Z in its place. Worked row, "ADC direct": 0x80 +
// 0x80 + carry 1 = 0x101, so A is 0x01, C is set and H stays clear. "RTI restores all" pulls
// upwards from $FB: 0xF3 becomes flags "10011", then A, X and the return address 0x240. A row that
// needs spIn must first spell out memoryOut, if only as {}.
const InstructionCase kCases[] = {
    // Addition: H from bit 3, C from bit 7.
    {"ADD half carry", {0xAB, 0x01}, 0x7F, 0, "01000", {}, 0x80, 0, "11100", 0x202, 2},
    {"ADD carry to zero", {0xAB, 0x01}, 0xFF, 0, "01000", {}, 0x00, 0, "11011", 0x202, 2},
    {"ADD clears H", {0xAB, 0x20}, 0x10, 0, "11001", {}, 0x30, 0, "01000", 0x202, 2},
    {"ADC adds carry", {0xA9, 0x01}, 0x0E, 0, "01001", {}, 0x10, 0, "11000", 0x202, 2},
    {"ADC direct", {0xB9, 0xE0}, 0x80, 0, "01001", {{0xE0, 0x80}}, 0x01, 0, "01001", 0x202, 3},
    // Subtraction: C is the borrow; H untouched.
    {"SUB borrow", {0xA0, 0x20}, 0x10, 0, "11000", {}, 0xF0, 0, "11101", 0x202, 2},
    {"SUB equal", {0xA0, 0x42}, 0x42, 0, "01001", {}, 0x00, 0, "01010", 0x202, 2},
    {"SBC with borrow to zero", {0xA2, 0x0F}, 0x10, 0, "01001", {}, 0x00, 0, "01010", 0x202, 2},
    {"SBC borrow through zero", {0xA2, 0x00}, 0x00, 0, "01001", {}, 0xFF, 0, "01101", 0x202, 2},
    {"CMP keeps A", {0xA1, 0x05}, 0x05, 0, "01001", {}, 0x05, 0, "01010", 0x202, 2},
    {"CMP signed looking", {0xA1, 0x01}, 0x80, 0, "01000", {}, 0x80, 0, "01000", 0x202, 2},
    {"CPX below", {0xA3, 0x04}, 0, 0x03, "01000", {}, 0, 0x03, "01101", 0x202, 2},
    // Logic: N and Z only.
    {"AND to zero keeps C", {0xA4, 0x0F}, 0xF0, 0, "01001", {}, 0x00, 0, "01011", 0x202, 2},
    {"ORA", {0xAA, 0x81}, 0x02, 0, "01010", {}, 0x83, 0, "01100", 0x202, 2},
    {"EOR", {0xA8, 0xFF}, 0xFF, 0, "01100", {}, 0x00, 0, "01010", 0x202, 2},
    {"BIT keeps A", {0xA5, 0x80}, 0xC0, 0, "01000", {}, 0xC0, 0, "01100", 0x202, 2},
    // Loads and stores in every mode.
    {"LDA zero", {0xA6, 0x00}, XX, 0, "01100", {}, 0x00, 0, "01010", 0x202, 2},
    {"LDX negative", {0xAE, 0x80}, 0, XX, "01000", {}, 0, 0x80, "01100", 0x202, 2},
    {"LDA direct", {0xB6, 0xE2}, 0, 0, "01000", {{0xE2, 0x44}}, 0x44, 0, "01000", 0x202, 3},
    {"LDA extended", {0xC6, 0x00, 0xE2}, 0, 0, "01000", {{0xE2, 0x44}}, 0x44, 0, "01000", 0x203, 4},
    {"LDA 16-bit offset", {0xD6, 0x00, 0xE0}, 0, 0x02, "01000", {{0xE2, 0x44}}, 0x44, 0x02, "01000", 0x203, 5},
    {"LDA 8-bit offset", {0xE6, 0x02}, 0, 0xE0, "01000", {{0xE2, 0x44}}, 0x44, 0xE0, "01000", 0x202, 4},
    {"LDA indexed", {0xF6}, 0, 0xE2, "01000", {{0xE2, 0x44}}, 0x44, 0xE2, "01000", 0x201, 3},
    {"LDA from hole gives UU", {0xB6, 0x02}, 0x10, 0, "01010", {}, UU, 0, "01000", 0x202, 3},
    {"STA direct", {0xB7, 0xE0}, 0x80, 0, "01010", {}, 0x80, 0, "01100", 0x202, 4, {{0xE0, 0x80}}},
    {"STA extended", {0xC7, 0x00, 0xE1}, 0x00, 0, "01000", {}, 0x00, 0, "01010", 0x203, 5, {{0xE1, 0x00}}},
    {"STA 16-bit offset", {0xD7, 0x00, 0xE0}, 0x11, 1, "01000", {}, 0x11, 1, "01000", 0x203, 6, {{0xE1, 0x11}}},
    {"STA 8-bit offset", {0xE7, 0x01}, 0x11, 0xE0, "01000", {}, 0x11, 0xE0, "01000", 0x202, 5, {{0xE1, 0x11}}},
    {"STA indexed", {0xF7}, 0x11, 0xE1, "01000", {}, 0x11, 0xE1, "01000", 0x201, 4, {{0xE1, 0x11}}},
    {"STX direct", {0xBF, 0xE5}, XX, 0xFE, "01000", {}, XX, 0xFE, "01100", 0x202, 4, {{0xE5, 0xFE}}},
    // Read-modify-write on A and X.
    {"NEGA", {0x40}, 0x01, 0, "01000", {}, 0xFF, 0, "01101", 0x201, 3},
    {"NEGA zero", {0x40}, 0x00, 0, "01001", {}, 0x00, 0, "01010", 0x201, 3},
    {"COMA", {0x43}, 0x00, 0, "01000", {}, 0xFF, 0, "01101", 0x201, 3},
    {"LSRA", {0x44}, 0x01, 0, "01100", {}, 0x00, 0, "01011", 0x201, 3},
    {"RORA through carry", {0x46}, 0x02, 0, "01001", {}, 0x81, 0, "01100", 0x201, 3},
    {"ASRA keeps sign", {0x47}, 0x81, 0, "01000", {}, 0xC0, 0, "01101", 0x201, 3},
    {"LSLA", {0x48}, 0x80, 0, "01000", {}, 0x00, 0, "01011", 0x201, 3},
    {"ROLA through carry", {0x49}, 0x80, 0, "01001", {}, 0x01, 0, "01001", 0x201, 3},
    {"DECA keeps C", {0x4A}, 0x00, 0, "01001", {}, 0xFF, 0, "01101", 0x201, 3},
    {"INCA wraps", {0x4C}, 0xFF, 0, "01000", {}, 0x00, 0, "01010", 0x201, 3},
    {"TSTA", {0x4D}, 0x80, 0, "01011", {}, 0x80, 0, "01101", 0x201, 3},
    {"CLRA of XX", {0x4F}, XX, 0, "01100", {}, 0x00, 0, "01010", 0x201, 3},
    {"INCX", {0x5C}, 0, 0x7F, "01000", {}, 0, 0x80, "01100", 0x201, 3},
    {"CLRX of XX", {0x5F}, 0, XX, "01000", {}, 0, 0x00, "01010", 0x201, 3},
    {"MUL", {0x42}, 0x10, 0x10, "11001", {}, 0x00, 0x01, "01000", 0x201, 11},
    {"MUL largest", {0x42}, 0xFF, 0xFF, "01000", {}, 0x01, 0xFE, "01000", 0x201, 11},
    // Read-modify-write on memory: TST one cycle fewer.
    {"INC direct", {0x3C, 0xE0}, 0, 0, "01000", {{0xE0, 0x7F}}, 0, 0, "01100", 0x202, 5, {{0xE0, 0x80}}},
    {"TST direct", {0x3D, 0xE0}, 0, 0, "01000", {{0xE0, 0x00}}, 0, 0, "01010", 0x202, 4, {{0xE0, 0x00}}},
    {"CLR direct of XX", {0x3F, 0xE0}, 0, 0, "01100", {}, 0, 0, "01010", 0x202, 5, {{0xE0, 0x00}}},
    {"DEC 8-bit offset", {0x6A, 0x01}, 0, 0xE0, "01000", {{0xE1, 0x01}}, 0, 0xE0, "01010", 0x202, 6, {{0xE1, 0x00}}},
    {"TST 8-bit offset", {0x6D, 0x01}, 0, 0xE0, "01000", {{0xE1, 0x90}}, 0, 0xE0, "01100", 0x202, 5},
    {"LSL indexed", {0x78}, 0, 0xE1, "01000", {{0xE1, 0xC0}}, 0, 0xE1, "01101", 0x201, 5, {{0xE1, 0x80}}},
    {"TST indexed", {0x7D}, 0, 0xE1, "01000", {{0xE1, 0x01}}, 0, 0xE1, "01000", 0x201, 4},
    // Bit instructions: BRSET/BRCLR copy the bit into C.
    {"BRSET taken", {0x00, 0xE0, 0x10}, 0, 0, "01000", {{0xE0, 0x01}}, 0, 0, "01001", 0x213, 5},
    {"BRSET not taken", {0x0E, 0xE0, 0x10}, 0, 0, "01001", {{0xE0, 0x7F}}, 0, 0, "01000", 0x203, 5},
    {"BRCLR taken backwards", {0x03, 0xE0, 0xFD}, 0, 0, "01000", {{0xE0, 0xFD}}, 0, 0, "01000", 0x200, 5},
    {"BRCLR not taken", {0x03, 0xE0, 0xFD}, 0, 0, "01000", {{0xE0, 0x02}}, 0, 0, "01001", 0x203, 5},
    {"BSET 7", {0x1E, 0xE0}, 0, 0, "01000", {{0xE0, 0x01}}, 0, 0, "01000", 0x202, 5, {{0xE0, 0x81}}},
    {"BCLR 0", {0x11, 0xE0}, 0, 0, "01000", {{0xE0, 0x81}}, 0, 0, "01000", 0x202, 5, {{0xE0, 0x80}}},
    // Branches.
    {"BRA", {0x20, 0x02}, 0, 0, "01000", {}, 0, 0, "01000", 0x204, 3},
    {"BRA to itself", {0x20, 0xFE}, 0, 0, "01000", {}, 0, 0, "01000", 0x200, 3},
    {"BRN", {0x21, 0x02}, 0, 0, "01000", {}, 0, 0, "01000", 0x202, 3},
    {"BHI taken", {0x22, 0x02}, 0, 0, "01000", {}, 0, 0, "01000", 0x204, 3},
    {"BHI not on Z", {0x22, 0x02}, 0, 0, "01010", {}, 0, 0, "01010", 0x202, 3},
    {"BLS on C", {0x23, 0x02}, 0, 0, "01001", {}, 0, 0, "01001", 0x204, 3},
    {"BCC not on C", {0x24, 0x02}, 0, 0, "01001", {}, 0, 0, "01001", 0x202, 3},
    {"BCS", {0x25, 0x02}, 0, 0, "01001", {}, 0, 0, "01001", 0x204, 3},
    {"BNE", {0x26, 0x02}, 0, 0, "01000", {}, 0, 0, "01000", 0x204, 3},
    {"BEQ", {0x27, 0x02}, 0, 0, "01010", {}, 0, 0, "01010", 0x204, 3},
    {"BHCC not on H", {0x28, 0x02}, 0, 0, "11000", {}, 0, 0, "11000", 0x202, 3},
    {"BHCS", {0x29, 0x02}, 0, 0, "11000", {}, 0, 0, "11000", 0x204, 3},
    {"BPL not on N", {0x2A, 0x02}, 0, 0, "01100", {}, 0, 0, "01100", 0x202, 3},
    {"BMI", {0x2B, 0x02}, 0, 0, "01100", {}, 0, 0, "01100", 0x204, 3},
    {"BMC not on I", {0x2C, 0x02}, 0, 0, "01000", {}, 0, 0, "01000", 0x202, 3},
    {"BMS", {0x2D, 0x02}, 0, 0, "01000", {}, 0, 0, "01000", 0x204, 3},
    {"BIL with pin high", {0x2E, 0x02}, 0, 0, "01000", {}, 0, 0, "01000", 0x202, 3},
    {"BIH with pin high", {0x2F, 0x02}, 0, 0, "01000", {}, 0, 0, "01000", 0x204, 3},
    // Jumps and subroutines; the stack stays in $E0..$FF.
    {"JMP extended", {0xCC, 0x03, 0x00}, 0, 0, "01000", {}, 0, 0, "01000", 0x300, 3},
    {"JMP direct into RAM", {0xBC, 0xE0}, 0, 0, "01000", {{0xE0, 0x9D}}, 0, 0, "01000", 0x0E0, 2},
    {"JMP indexed", {0xFC}, 0, 0xE4, "01000", {{0xE4, 0x9D}}, 0, 0xE4, "01000", 0x0E4, 2},
    {"JSR extended", {0xCD, 0x03, 0x00}, 0, 0, "01000", {}, 0, 0, "01000", 0x300, 6,
     {{0xFF, 0x03}, {0xFE, 0x02}}, 0xFF, 0xFD},
    {"JSR direct", {0xBD, 0xE0}, 0, 0, "01000", {{0xE0, 0x81}}, 0, 0, "01000", 0x0E0, 5,
     {{0xFF, 0x02}, {0xFE, 0x02}}, 0xFF, 0xFD},
    {"JSR 16-bit offset", {0xDD, 0x02, 0xF0}, 0, 0x10, "01000", {}, 0, 0x10, "01000", 0x300, 7, {}, 0xFF, 0xFD},
    {"JSR 8-bit offset", {0xED, 0x10}, 0, 0xE0, "01000", {}, 0, 0xE0, "01000", 0x0F0, 6, {}, 0xFF, 0xFD},
    {"JSR indexed", {0xFD}, 0, 0xE8, "01000", {}, 0, 0xE8, "01000", 0x0E8, 5, {{0xFF, 0x01}}, 0xFF, 0xFD},
    {"JSR wraps the stack", {0xCD, 0x03, 0x00}, 0, 0, "01000", {}, 0, 0, "01000", 0x300, 6,
     {{0xE0, 0x03}, {0xFF, 0x02}}, 0xE0, 0xFE},
    {"BSR", {0xAD, 0x10}, 0, 0, "01000", {}, 0, 0, "01000", 0x212, 6, {{0xFF, 0x02}, {0xFE, 0x02}}, 0xFF, 0xFD},
    {"RTS", {0x81}, 0, 0, "01000", {{0xFE, 0x03}, {0xFF, 0x21}}, 0, 0, "01000", 0x321, 6, {}, 0xFD, 0xFF},
    {"RTS wraps the stack", {0x81}, 0, 0, "01000", {{0xE0, 0x03}, {0xE1, 0x21}}, 0, 0, "01000", 0x321, 6, {}, 0xFF,
     0xE1},
    {"RTI restores all", {0x80}, 0x11, 0x22, "01000",
     {{0xFB, 0xF3}, {0xFC, 0x55}, {0xFD, 0x66}, {0xFE, 0x02}, {0xFF, 0x40}}, 0x55, 0x66, "10011", 0x240, 9, {},
     0xFA, 0xFF},
    // Inherent.
    {"TAX", {0x97}, 0x42, XX, "01000", {}, 0x42, 0x42, "01000", 0x201, 2},
    {"TXA", {0x9F}, XX, 0x42, "01000", {}, 0x42, 0x42, "01000", 0x201, 2},
    {"CLC", {0x98}, 0, 0, "11111", {}, 0, 0, "11110", 0x201, 2},
    {"SEC", {0x99}, 0, 0, "01000", {}, 0, 0, "01001", 0x201, 2},
    {"CLI", {0x9A}, 0, 0, "01000", {}, 0, 0, "00000", 0x201, 2},
    {"SEI", {0x9B}, 0, 0, "00000", {}, 0, 0, "01000", 0x201, 2},
    {"RSP", {0x9C}, 0, 0, "01000", {}, 0, 0, "01000", 0x201, 2, {}, 0xE5, 0xFF},
    {"NOP", {0x9D}, XX, XX, "01000", {}, XX, XX, "01000", 0x201, 2},
};

// Holds no state; the chip is a local of the test body, so no row can affect another.
class InstructionTest : public ::testing::TestWithParam<InstructionCase> {};

TEST_P(InstructionTest, ResultFlagsCyclesAndLength) {
  const InstructionCase& c = GetParam();
  Chip chip;
  std::uint16_t address = 0x200;
  // The program goes in before the boot, the row's data cells after it.
  for (int byte : c.code) PokeCell(chip.m, address++, static_cast<CellValue>(byte));
  chip.Boot({});
  for (const Cell& cell : c.memoryIn) PokeCell(chip.m, cell.address, cell.value);
  // Registers and flags are set after the boot so that the row's values, not those the reset
  // leaves, enter the step.
  chip.m.A = c.a;
  chip.m.X = c.x;
  chip.m.SP = c.spIn;
  SetCcr(chip.m, Flags(c.flagsIn));
  // Comes after all the setup, since an indexed operand depends on X and a conditional branch on
  // the flags.
  DecodeAtPc(chip.m);
  chip.Step();
  // A correct result with a message still fails. This holds even for jumps to places where the row
  // puts no code, such as $300 in "JSR extended": arriving there must be silent, as only the jump
  // itself is stepped.
  EXPECT_EQ(chip.out.Messages(), std::vector<std::string>{});
  EXPECT_FALSE(chip.m.HaltRequested);
  EXPECT_EQ(chip.m.A, c.aOut);
  EXPECT_EQ(chip.m.X, c.xOut);
  EXPECT_EQ(chip.Ccr(), Flags(c.flagsOut));
  EXPECT_EQ(chip.m.PC, c.pcOut);
  EXPECT_EQ(chip.m.SP, c.spOut);
  // Compared with the instruction's own count, so the counter has to be at zero when the step
  // begins.
  EXPECT_EQ(chip.m.CycleCounter, c.cycles);
  EXPECT_EQ(CycleTable[c.code[0]], c.cycles);
  // On a mismatch the address is appended in decimal, so $E0 appears as 224.
  for (const Cell& cell : c.memoryOut) EXPECT_EQ(PeekCell(chip.m, cell.address), cell.value) << cell.address;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and rejects
// duplicates. Two row names that differ only in punctuation or spaces would therefore collide:
// "LDA 8-bit offset" becomes LDA_8_bit_offset.
std::string CaseName(const ::testing::TestParamInfo<InstructionCase>& info) {
  std::string name;
  // The cast matters where char is signed: isalnum is undefined for negative values other than
  // EOF.
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// Each row becomes a test of its own, so one can be run alone by filtering on a name such as
// Families/InstructionTest.ResultFlagsCyclesAndLength/BRA_to_itself.
INSTANTIATE_TEST_SUITE_P(Families, InstructionTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace zev
