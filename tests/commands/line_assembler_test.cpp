#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/disassembler.h"
#include "commands/line_assembler.h"
#include "simcore/opcode_tables.h"

namespace zev {
namespace {

std::vector<int> BytesOf(const AsmLine& line) {
  return std::vector<int>(line.bytes.begin(), line.bytes.begin() + line.length);
}

struct FormCase {
  const char* typed;
  const char* form;
  std::vector<std::string> operands;
};

TEST(AsmInputForm, TurnsWordsAndNumbersIntoMarks) {
  const FormCase cases[] = {
      {"LDA #10", "LDA #^", {"10"}},
      {"lda #10", "LDA #^", {"10"}},
      {"BRSET 3,80,LOOP", "BRSET ^,^,^", {"3", "80", "LOOP"}},
      {"STA 5,X", "STA ^,X", {"5"}},
      {"sta ,x", "STA ,X", {}},
      {"LDA <10,X", "LDA <^,X", {"10"}},
      {"LDA >80", "LDA ^", {"80"}},          // ">" is dropped
      {"LDA #$10", "LDA #^", {"$10"}},        // kept whole for ParseValue to refuse
      {"LDA 10@", "LDA ^", {"10"}},           // an at sign ends a number and is dropped
      {"  NOP   ", "NOP", {}},                // indentation and trailing blanks
      {"JMP [TABLE]", "JMP [^]", {"TABLE"}},
      {"BRCLR 0,VERYLONGSYMBOLNAME1,2", "BRCLR ^,^,^", {"0", "VERYLONGSYMBOLNA", "2"}},
      {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP", {}},  // the form keeps 16 characters
      {"", "", {}},
  };
  for (const FormCase& c : cases) {
    const AsmInputForm input = BuildInputForm(c.typed);
    EXPECT_EQ(input.form, c.form) << c.typed;
    EXPECT_EQ(input.operands, c.operands) << c.typed;
  }
}

struct EncodeCase {
  const char* typed;
  uint16_t address;
  std::vector<int> bytes;
};

TEST(LineAssembler, EncodesEachAddressingForm) {
  const EncodeCase cases[] = {
      {"NOP", 0x200, {0x9D}},
      {"MUL", 0x200, {0x42}},
      {"LDA #10", 0x200, {0xA6, 0x10}},
      {"LDA 80", 0x200, {0xB6, 0x80}},
      {"LDA >80", 0x200, {0xB6, 0x80}},
      {"LDA 1234", 0x200, {0xC6, 0x12, 0x34}},
      {"LDA <1234", 0x200, {0xC6, 0x12, 0x34}},
      {"JSR 300", 0x200, {0xCD, 0x03, 0x00}},
      {"JMP 0FF", 0x200, {0xBC, 0xFF}},
      {"LDA 10,X", 0x200, {0xE6, 0x10}},
      {"LDA <10,X", 0x200, {0xE6, 0x10}},
      {"LDA 100,X", 0x200, {0xD6, 0x01, 0x00}},
      {"LDA ,X", 0x200, {0xF6}},
      {"CMPX <80", 0x200, {0xB3, 0x80}},
      {"CMPA <80", 0x200, {0xB1, 0x80}},
      {"CMPA #7", 0x200, {0xA1, 0x07}},
      {"CMPA 300", 0x200, {0xC1, 0x03, 0x00}},
      {"CMPA 5,X", 0x200, {0xE1, 0x05}},
      {"CMPX ,X", 0x200, {0xF3}},
      {"CMPA ,X", 0x200, {0xF1}},
      {"CMPA <5,X", 0x200, {0xE1, 0x05}},
      {"INC E0", 0x200, {0x3C, 0xE0}},
      {"LSL E0", 0x200, {0x38, 0xE0}},
      {"ASL <E0", 0x200, {0x38, 0xE0}},
      {"NEG 5,X", 0x200, {0x60, 0x05}},
      {"LSL 5,X", 0x200, {0x68, 0x05}},
      {"CLR ,X", 0x200, {0x7F}},
      {"LSL ,X", 0x200, {0x78}},
      {"LSLA", 0x200, {0x48}},
      {"LSLX", 0x200, {0x58}},
      {"INX", 0x200, {0x5C}},
      {"DEX", 0x200, {0x5A}},
      {"BRA 200", 0x200, {0x20, 0xFE}},
      {"BRA 281", 0x200, {0x20, 0x7F}},
      {"BRA 182", 0x200, {0x20, 0x80}},
      {"BLO 210", 0x200, {0x25, 0x0E}},
      {"BHS 210", 0x200, {0x24, 0x0E}},
      {"BSR 300", 0x2F0, {0xAD, 0x0E}},
      {"BSET 7,80", 0x200, {0x1E, 0x80}},
      {"BCLR 0,E0", 0x200, {0x11, 0xE0}},
      {"BRSET 3,80,200", 0x200, {0x06, 0x80, 0xFD}},
      {"BRCLR 7,0,210", 0x200, {0x0F, 0x00, 0x0D}},
      {"LDA #10T", 0x200, {0xA6, 0x0A}},  // ParseValue's suffixes
      {"LDA #101Q", 0x200, {0xA6, 0x05}},
  };
  for (const EncodeCase& c : cases) {
    const AsmLine line = AssembleLine(c.typed, c.address, nullptr);
    EXPECT_EQ(line.status, AsmStatus::kAssembled) << c.typed;
    EXPECT_EQ(BytesOf(line), c.bytes) << c.typed;
  }
}

class Names : public SymbolLookup {
 public:
  std::optional<uint16_t> ValueOf(std::string_view name) const override {
    if (name == "LOOP") return 0x204;
    if (name == "FLAGS") return 0xE0;
    if (name == "TABLE") return 0x0300;
    return std::nullopt;
  }
  std::optional<std::string> NameOf(uint16_t) const override { return std::nullopt; }
};

TEST(LineAssembler, TakesSymbolsAsOperands) {
  const Names names;
  const EncodeCase cases[] = {
      {"BRSET 2,FLAGS,LOOP", 0x200, {0x04, 0xE0, 0x01}},
      {"LDA TABLE", 0x200, {0xC6, 0x03, 0x00}},
      {"STA FLAGS", 0x200, {0xB7, 0xE0}},
      {"BNE LOOP", 0x200, {0x26, 0x02}},
  };
  for (const EncodeCase& c : cases) {
    const AsmLine line = AssembleLine(c.typed, c.address, &names);
    EXPECT_EQ(BytesOf(line), c.bytes) << c.typed;
  }
}

TEST(LineAssembler, RefusesImproperOperands) {
  const char* cases[] = {
      "LDA #$10",         // $ is not ParseValue's
      "LDA #%101",
      "LDA #100",         // immediate above a byte
      "INC 100",          // direct RMW above $FF
      "NEG 100,X",        // 8-bit offset RMW
      "BSET 8,80",        // bit number
      "BSET 7,100",       // direct address of a bit operation
      "BRSET 3,80,300",   // branch target out of reach
      "BRA 300",
      "BRA 181",          // one below -128
      "BRA 282",          // one above +127
      "LDA #NOSUCHNAME",  // neither number nor symbol
      "LDA #G",
  };
  for (const char* typed : cases) {
    EXPECT_EQ(AssembleLine(typed, 0x200, nullptr).status, AsmStatus::kImproper) << typed;
  }
}

TEST(LineAssembler, EndsOnFormsNoRowReadsLike) {
  const char* cases[] = {
      "QUIT", ".", "LDA", "LDA #10,X", "STA #10", "LDA 10 ,X", "UNDEFINED", "UNINITIALIZED",
      "BSET 7,X",
  };
  for (const char* typed : cases) {
    EXPECT_EQ(AssembleLine(typed, 0x200, nullptr).status, AsmStatus::kNoMatch) << typed;
  }
  EXPECT_EQ(AssembleLine("", 0x200, nullptr).status, AsmStatus::kEmpty);
  EXPECT_EQ(AssembleLine("    ", 0x200, nullptr).status, AsmStatus::kEmpty);
}

// Operand bytes that read back as plain numbers in every operand class
// (a zero would come back as "PORTA") and that make each encoder pick the
// same form it came from: 16-bit values above $FF, branch targets in reach.
std::vector<CellValue> SampleInstruction(int opcode) {
  const int length = LengthTable[opcode];
  if (length == 1) return {CellValue(opcode)};
  if (length == 3 && opcode < 0x10) return {CellValue(opcode), 0x80, 0xF0};
  if (length == 3) return {CellValue(opcode), 0x12, 0x34};
  return {CellValue(opcode), 0x5A};
}

TEST(LineAssembler, AssemblesBackWhatEveryOpcodeDisassemblesTo) {
  Machine machine;
  for (int opcode = 0; opcode < 256; ++opcode) {
    if (!IsDefinedOpcode(opcode)) continue;
    const std::vector<CellValue> cells = SampleInstruction(opcode);
    for (std::size_t i = 0; i < cells.size(); ++i) machine.memory.cells[0x240 + i] = cells[i];
    const std::string text = FormatInstruction({machine, nullptr}, 0x240).substr(7);
    const AsmLine line = AssembleLine(text, 0x240, nullptr);
    ASSERT_EQ(line.status, AsmStatus::kAssembled) << text;
    EXPECT_EQ(BytesOf(line), std::vector<int>(cells.begin(), cells.end())) << text;
  }
}

}  // namespace
}  // namespace zev
