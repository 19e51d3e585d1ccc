/*
 * Checks the line assembler at three depths: splitting typed text into a form and its operands,
 * encoding one line into bytes, and a whole ASM dialogue in a headless session. The table tests
 * call BuildInputForm and AssembleLine directly, passing the address and an optional symbol
 * lookup; another feeds disassembled text back in and expects the same bytes. The command tests
 * type lines at a shared session, so memory and the next ASM address carry over from one Type call
 * to the next within a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/disassembler.h"
#include "commands/line_assembler.h"
#include "session.h"
#include "simcore/opcode_tables.h"

namespace zev {
namespace {

// Copies just the first line.length entries, so whatever lies in the rest of the buffer takes no
// part in a comparison.
std::vector<int> BytesOf(const AsmLine& line) {
  return std::vector<int>(line.bytes.begin(), line.bytes.begin() + line.length);
}

// Each ^ in the form stands for one entry of operands, in the order typed; a form without a mark
// goes with an empty list.
struct FormCase {
  const char* typed;
  const char* form;
  std::vector<std::string> operands;
};

// Operands are told from words by position: X after a comma stays in the form, while LOOP as a
// branch target becomes a mark. Letters are raised to upper case, so "lda" and "LDA" give one
// form. A symbol is cut to 16 characters, as VERYLONGSYMBOLNA shows.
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

// The address matters for branches, whose offset byte counts from the instruction after the one
// typed.
struct EncodeCase {
  const char* typed;
  uint16_t address;
  std::vector<int> bytes;
};

// Numbers are hexadecimal unless a suffix says otherwise: 10T gives 0A and 101Q gives 05. The
// value picks the width, so 80 takes the two-byte LDA and 1234 the three-byte one, and "<" does
// not force the short form. BRA 281 at 200 counts from 202 and gives 7F, the furthest forward; 182
// gives 80, the furthest back. BRSET 3,80,200 is three bytes long, so it counts from 203 and gives
// FD. Its opcode is twice the bit number, and BRCLR adds one: bit 7 gives 0F.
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
    // Without a lookup no name can be resolved, so every operand in this table has to be a number.
    const AsmLine line = AssembleLine(c.typed, c.address, nullptr);
    EXPECT_EQ(line.status, AsmStatus::kAssembled) << c.typed;
    EXPECT_EQ(BytesOf(line), c.bytes) << c.typed;
  }
}

// A fixed symbol table for the operand test. Assembling goes from name to value, so NameOf can
// leave every address unnamed.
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

// A symbol's value picks the form just as a typed number does: FLAGS is E0 and fits the direct
// form, TABLE is 0300 and needs the extended one. LOOP at 204 is 1 past the end of the three-byte
// BRSET and 2 past the end of the two-byte BNE.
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

// These lines have a form the assembler knows but a value it cannot encode, which is reported
// apart from an unknown form. LDA has a 16-bit form to fall back on when an offset passes FF, but
// NEG has none, so NEG 100,X is refused. For BRA at 200 the offsets to 181 and 282 are -129 and
// +128, each one step outside a signed byte.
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

// A known mnemonic is not enough: STA #10 has no such addressing form, and the blank before the
// comma in "LDA 10 ,X" makes it a different form. The result must stay distinct from kEmpty,
// because at the ASM prompt "." ends the command while an empty line steps over the instruction
// already there.
TEST(LineAssembler, EndsOnFormsNoRowReadsLike) {
  const char* cases[] = {
      "QUIT", ".", "LDA", "LDA #10,X", "STA #10", "LDA 10 ,X", "UNDEFINED", "UNINITIALIZED",
      "BSET 7,X",
      ">",  // only dropped characters: an empty form, not an empty line
      "@*",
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
  // The table's length includes the opcode byte, so it settles how many sample operand bytes
  // follow.
  const int length = LengthTable[opcode];
  if (length == 1) return {CellValue(opcode)};
  // Bit-test branches take a direct address and an offset. F0 is -16, so at 240 the target is 243
  // - 10 = 233, well in reach.
  if (length == 3 && opcode < 0x10) return {CellValue(opcode), 0x80, 0xF0};
  if (length == 3) return {CellValue(opcode), 0x12, 0x34};
  return {CellValue(opcode), 0x5A};
}

// A round trip ties the two directions together: a table row changed on one side alone shows up
// here as different bytes or a refused line.
TEST(LineAssembler, AssemblesBackWhatEveryOpcodeDisassemblesTo) {
  Machine machine;
  for (int opcode = 0; opcode < 256; ++opcode) {
    // Undefined opcodes have no instruction text that could be assembled back.
    if (!IsDefinedOpcode(opcode)) continue;
    const std::vector<CellValue> cells = SampleInstruction(opcode);
    for (std::size_t i = 0; i < cells.size(); ++i) machine.memory.cells[0x240 + i] = cells[i];
    // The first seven characters are the column of instruction bytes, such as "C61234 " or "A605
    // ". The mnemonic starts right after it.
    const std::string text = FormatInstruction({machine, nullptr}, 0x240).substr(7);
    // The address must be the one used for disassembly, since a branch prints as an absolute
    // target and its offset is worked out again from here.
    const AsmLine line = AssembleLine(text, 0x240, nullptr);
    ASSERT_EQ(line.status, AsmStatus::kAssembled) << text;
    EXPECT_EQ(BytesOf(line), std::vector<int>(cells.begin(), cells.end())) << text;
  }
}

}  // namespace
}  // namespace zev

namespace zev {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// ASM typed at a headless session: each prompt is the line at the current
// address, ended when the next input line is read.
class AsmCommandTest : public ::testing::Test {
 protected:
  // A failed start ends the test before any command is typed. The output of LISTOFF is dropped so
  // that it does not show up in the expected lines.
  void SetUp() override {
    ASSERT_TRUE(session.Start());
    session.Execute("LISTOFF\n");
  }
  std::vector<std::string> Type(const std::string& lines) {
    std::vector<std::string> out = session.Execute(lines);
    // Trailing blanks are padding and would clutter the expectations. For a line of blanks alone
    // the search returns npos, and npos + 1 wraps to 0, so the line becomes empty.
    for (std::string& line : out) line.erase(line.find_last_not_of(' ') + 1);
    return out;
  }
  CellValue Cell(uint16_t address) const { return session.machine.memory.cells[address]; }
  testing::Session session;
};

// Each accepted line is shown again with its bytes, and the next prompt moves on by their number:
// 2 for LDA, 1 for INCA, 2 for BRA. BRA at 203 counts from 205, so going back to 202 gives FD.
// Ending the command prints the register line.
TEST_F(AsmCommandTest, TypesInAProgramLineByLine) {
  EXPECT_THAT(Type("ASM 200\nlda #5\nINCA\nBRA 202\n.\n"),
              ElementsAre("0200        XX     uninitialized", "0200        A605   LDA #5",
                          "0202        XX     uninitialized", "0202        4C     INCA",
                          "0203        XX     uninitialized", "0203        20FD   BRA 0202",
                          "0205        XX     uninitialized", StartsWith("PC=XXXX A=XX ")));
  EXPECT_EQ(Cell(0x200), 0xA6);
  EXPECT_EQ(Cell(0x201), 0x05);
  EXPECT_EQ(Cell(0x202), 0x4C);
  EXPECT_EQ(Cell(0x203), 0x20);
  EXPECT_EQ(Cell(0x204), 0xFD);
  // The next ASM goes on where this one ended.
  EXPECT_THAT(Type("ASM\n.\n"), ElementsAre("0205        XX     uninitialized", StartsWith("PC=")));
}

// A refused line writes nothing and does not advance, so 0210 is offered until LDA #10 is
// accepted. The cell at 212 was prompted for but never written and stays XX.
TEST_F(AsmCommandTest, ImproperOperandOffersTheSameAddressAgain) {
  EXPECT_THAT(Type("ASM 210\nLDA #$10\nBRA 300\nLDA #10\n.\n"),
              ElementsAre("0210        XX     uninitialized", "Unrecognizable or improper parameter value.",
                          "0210        XX     uninitialized", "Unrecognizable or improper parameter value.",
                          "0210        XX     uninitialized", "0210        A610   LDA #10",
                          "0212        XX     uninitialized", StartsWith("PC=")));
  EXPECT_EQ(Cell(0x212), kCellXX);
}

// The step over a kept instruction is its own length: C6 12 34 takes three bytes, so the next
// prompt is at 223.
TEST_F(AsmCommandTest, EmptyLineKeepsTheInstructionThere) {
  session.Execute("MM 220 C6 12 34\n");
  EXPECT_THAT(Type("ASM 220\n\nNOP\n.\n"),
              ElementsAre("0220        C61234 LDA 1234", "0223        XX     uninitialized",
                          "0223        9D     NOP", "0224        XX     uninitialized", StartsWith("PC=")));
}

// The four instructions take 3, 2, 3 and 2 bytes, ten in all, which moves the address from 230 to
// 23A. That address is kept in the state for a later ASM without an argument.
TEST_F(AsmCommandTest, ShortAndLongFormsAdvanceByWhatWasWritten) {
  Type("ASM 230\nLDA 1234\nLDA 10,X\nLDA 100,X\nLDA <10,X\n.\n");
  const std::vector<CellValue> expected = {0xC6, 0x12, 0x34, 0xE6, 0x10, 0xD6, 0x01, 0x00, 0xE6, 0x10};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Cell(0x230 + i), expected[i]) << i;
  EXPECT_EQ(session.context.state.asmAddress, 0x23A);
}

// Suppression has to end with the command, or the later MM on the same cell would write without
// reporting the watch.
TEST_F(AsmCommandTest, WriteWatchesAreQuietWhileTyping) {
  Type("BR 240\n");
  EXPECT_THAT(Type("ASM 240\nNOP\n.\n"),
              ElementsAre("0240        XX     uninitialized", "0240        9D     NOP",
                          "0241        XX     uninitialized", StartsWith("PC=")));
  EXPECT_FALSE(session.machine.WriteWatchSuppressed);
  EXPECT_THAT(Type("MM 240 9D\n"), Contains("At location 0240 - MEMORY write watch encountered."));
}

// The line after the message is read back from memory, so it still says UU and not NOP. The
// address advances by the one byte NOP would have taken.
TEST_F(AsmCommandTest, RefusedWritesStillAdvance) {
  EXPECT_THAT(Type("ASM 100\nNOP\n.\n"),
              ElementsAre("0100        UU     unimplemented", "Attempt to write to unimplemented (UU) memory.",
                          "0100        UU     unimplemented", "0101        UU     unimplemented",
                          StartsWith("PC=")));
}

// Running out of input has the effect of ".": what was already assembled stays in memory and the
// register line follows.
TEST_F(AsmCommandTest, EndOfInputEndsTheCommand) {
  EXPECT_THAT(Type("ASM 250\nNOP\n"), ElementsAre("0250        XX     uninitialized", "0250        9D     NOP",
                                                   "0251        XX     uninitialized", StartsWith("PC=")));
  EXPECT_EQ(Cell(0x250), 0x9D);
}

TEST_F(AsmCommandTest, AssembledCodeRunsAndShowsInTheRegisterLine) {
  // The hook points at this local object, so it has to stay alive while the session runs commands.
  RegisterLineText text(session.context);
  session.machine.hooks.text = &text;
  Type("ASM 200\nLDA #7\nSTA E0\nBRA 200\n.\nPC 200\nLISTON\n");
  // The line after a step shows the instruction about to run, not the one just done: after LDA the
  // PC is 0202 and STA is listed. The second step carries out that STA, which is why E0 holds 7.
  // BRA at 204 counts from 206, and 200 is 6 back, hence FA.
  EXPECT_THAT(Type("ST 2\n"), ElementsAre("PC=0202 A=07 X=XX SP=FF CCR=01000 IRQ=1 B7E0   STA 00E0",
                                          "PC=0204 A=07 X=XX SP=FF CCR=01000 IRQ=1 20FA   BRA 0200"));
  EXPECT_EQ(Cell(0xE0), 7);
}

}  // namespace
}  // namespace zev
