/*
 * Checks how memory cells become instruction text, from single operands up to whole listings. The
 * DisassemblerTest fixture pokes cells into a bare Machine and formats them with or without a
 * symbol lookup, while DasmCommandTest types DASM at a session, where the next address carries
 * over from one command to the next. A further test turns the text into another assembler's syntax
 * and compares the bytes it produces, so an error shared by the expected texts and the formatter
 * would still show. The last one checks the lookup of a form among the mnemonic rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "commands/disassembler.h"
#include "commands/mnemonic_table.h"
#include "session.h"
#include "simcore/execute.h"
#include "simcore/opcode_tables.h"

namespace zev {
namespace {

std::string TrimRight(std::string text) {
  // For a text of blanks only, find_last_not_of returns npos; adding 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A few names, as the debug map or SYMBOL would give them.
class FixedSymbols : public SymbolLookup {
 public:
  explicit FixedSymbols(std::map<uint16_t, std::string> names) : names_(std::move(names)) {}
  std::optional<uint16_t> ValueOf(std::string_view name) const override {
    // The map is keyed by address, so finding a value by name takes a scan. The comparison is
    // exact, blanks included, and if a name stood at two addresses the lower one would be
    // returned.
    for (const auto& [value, text] : names_) {
      if (text == name) return value;
    }
    return std::nullopt;
  }
  std::optional<std::string> NameOf(uint16_t value) const override {
    const auto found = names_.find(value);
    if (found == names_.end()) return std::nullopt;
    // The stored text is returned with its blanks, so trimming is left to the formatter under
    // test.
    return found->second;
  }

 private:
  std::map<uint16_t, std::string> names_;
};

// A command context with nowhere to print and nothing to read.
class NoSink : public MessageSink {
  void WriteLine(std::string_view) override {}
  void Write(std::string_view) override {}
  void Bell() override {}
};
class NoInput : public LineInput {
  bool ReadLine(std::string&) override { return false; }
  // 0 is also what StreamLineInput returns as a key when its input has ended.
  int ReadKey() override { return 0; }
};

class DisassemblerTest : public ::testing::Test {
 protected:
  // Writes straight into the cell array, one cell per address. Cells beyond the given ones keep
  // what an earlier call put there, so a short case may be followed by old operand bytes.
  void Put(uint16_t address, std::vector<CellValue> cells) {
    for (CellValue cell : cells) machine.memory.cells[address++] = cell;
  }
  // The machine and symbols pair is built anew at each call, so a test can set symbols or change
  // cells at any point before formatting.
  std::string Format(uint16_t address) { return FormatInstruction({machine, symbols}, address); }

  Machine machine;
  // Null means no lookup. Address 0 is still shown as PORTA in address operands then, as the cases
  // below expect.
  const SymbolLookup* symbols = nullptr;
};

// In the expected texts, addresses have four hex digits, while immediates and index offsets drop
// leading zeros and gain a 0 in front of a letter: 05 gives 5, 3C stays 3C and FF gives 0FF. A
// lone zero stays 0.
struct FormatCase {
  std::vector<CellValue> cells;  // at $0200
  const char* text;              // bytes column and instruction, trailing blanks dropped
};

// One or more opcodes from every row of the opcode map, the odd corners of
// each operand class, and the two cell states.
const FormatCase kFormatCases[] = {
    {{0x0E, 0x80, 0xFD}, "0E80FD BRSET 7,0080,0200"},
    {{0x01, 0x00, 0x05}, "010005 BRCLR 0,PORTA,0208"},
    {{0x07, 0xE0, 0x80}, "07E080 BRCLR 3,00E0,0183"},
    {{0x1E, 0x80}, "1E80   BSET 7,0080"},
    {{0x13, 0x10}, "1310   BCLR 1,0010"},
    {{0x20, 0xFE}, "20FE   BRA 0200"},
    {{0x26, 0x80}, "2680   BNE 0182"},
    {{0x2F, 0x7F}, "2F7F   BIH 0281"},
    {{0x3A, 0xE0}, "3AE0   DEC 00E0"},
    {{0x38, 0xE1}, "38E1   ASL 00E1"},
    {{0x3D, 0x01}, "3D01   TST 0001"},
    {{0x31}, "31     UNDEFINED"},
    {{0x42}, "42     MUL"},
    {{0x4C}, "4C     INCA"},
    {{0x4F}, "4F     CLRA"},
    {{0x45}, "45     UNDEFINED"},
    {{0x5F}, "5F     CLRX"},
    {{0x54}, "54     LSRX"},
    {{0x6C, 0x05}, "6C05   INC 5,X"},
    {{0x60, 0xFF}, "60FF   NEG 0FF,X"},
    {{0x63, 0x00}, "6300   COM 0,X"},
    {{0x7D}, "7D     TST ,X"},
    {{0x7E}, "7E     UNDEFINED"},
    {{0x80}, "80     RTI"},
    {{0x81}, "81     RTS"},
    {{0x83}, "83     SWI"},
    {{0x8E}, "8E     STOP"},
    {{0x8F}, "8F     WAIT"},
    {{0x82}, "82     UNDEFINED"},
    {{0x97}, "97     TAX"},
    {{0x9C}, "9C     RSP"},
    {{0x9F}, "9F     TXA"},
    {{0x9E}, "9E     UNDEFINED"},
    {{0xA6, 0x00}, "A600   LDA #0"},
    {{0xA6, 0xFF}, "A6FF   LDA #0FF"},
    {{0xA6, 0x05}, "A605   LDA #5"},
    {{0xAE, 0x3C}, "AE3C   LDX #3C"},
    {{0xA3, 0xA0}, "A3A0   CPX #0A0"},
    {{0xAD, 0x10}, "AD10   BSR 0212"},
    {{0xA7}, "A7     UNDEFINED"},
    {{0xAC}, "AC     UNDEFINED"},
    {{0xAF}, "AF     UNDEFINED"},
    {{0xB7, 0xE0}, "B7E0   STA 00E0"},
    {{0xBC, 0x00}, "BC00   JMP PORTA"},
    {{0xBF, 0x04}, "BF04   STX 0004"},
    {{0xC6, 0x12, 0x34}, "C61234 LDA 1234"},
    {{0xCD, 0x03, 0x00}, "CD0300 JSR 0300"},
    {{0xCC, 0x00, 0x00}, "CC0000 JMP PORTA"},
    {{0xD6, 0x01, 0x23}, "D60123 LDA 123,X"},
    {{0xDE, 0x00, 0x00}, "DE0000 LDX 0,X"},
    {{0xDB, 0xAB, 0xCD}, "DBABCD ADD 0ABCD,X"},
    {{0xE7, 0x10}, "E710   STA 10,X"},
    {{0xEB, 0xA0}, "EBA0   ADD 0A0,X"},
    {{0xF6}, "F6     LDA ,X"},
    {{0xFC}, "FC     JMP ,X"},
    {{kCellXX}, "XX     uninitialized"},
    {{kCellUU}, "UU     unimplemented"},
    {{0xA6, kCellXX}, "A6XX   LDA #XX"},
    {{0xB6, kCellUU}, "B6UU   LDA UU"},
    {{0xC6, 0x12, kCellXX}, "C612XX LDA 12XX"},
    {{0x20, kCellXX}, "20XX   BRA XX"},
};

TEST_F(DisassemblerTest, FormatsEveryRowOfTheOpcodeMap) {
  // Relative targets count from the address after the instruction, with a signed offset. For
  // 0E80FD at $0200 that is 0203 - 3 = 0200; for 2680 it is 0202 - 80 = 0182, and for 2F7F it is
  // 0202 + 7F = 0281.
  for (const FormatCase& c : kFormatCases) {
    Put(0x200, c.cells);
    EXPECT_EQ(TrimRight(Format(0x200)), c.text) << "first byte " << c.cells[0];
  }
}

TEST_F(DisassemblerTest, KeepsTheRowPaddingAfterTheOperand) {
  // The row text "LDA #^" takes 6 of its 16 columns, leaving ten blanks. The operand is put in
  // without taking any of them back, so the instruction part grows to 18 characters.
  Put(0x200, {0xA6, 0xFF});
  // Seven byte columns, then the 16-character row with "^" become "0FF".
  EXPECT_EQ(Format(0x200), "A6FF   LDA #0FF" + std::string(10, ' '));
}

TEST_F(DisassemblerTest, NamesOperandsAndTargetsBySymbol) {
  // START is stored with blanks on both sides. TrimRight removes only those at the end of a line,
  // so the formatter itself has to drop the leading ones.
  const FixedSymbols names({{0x80, "TEMP"}, {0x200, "  START  "}, {0x1234, "TABLE"}});
  symbols = &names;
  const FormatCase cases[] = {
      {{0x0E, 0x80, 0xFD}, "0E80FD BRSET 7,TEMP,START"},
      {{0xB6, 0x80}, "B680   LDA TEMP"},
      {{0xC6, 0x12, 0x34}, "C61234 LDA TABLE"},
      {{0x20, 0xFE}, "20FE   BRA START"},
      {{0x3F, 0x80}, "3F80   CLR TEMP"},
      // Immediates and index offsets are numbers, never names.
      {{0xA6, 0x80}, "A680   LDA #80"},
      {{0xE6, 0x80}, "E680   LDA 80,X"},
  };
  for (const FormatCase& c : cases) {
    Put(0x200, c.cells);
    EXPECT_EQ(TrimRight(Format(0x200)), c.text);
  }
}

// A name fills its 16-column field as the map stores it; only the address
// of BRSET/BRCLR, which a ",target" follows, loses the padding.
TEST_F(DisassemblerTest, NamesKeepTheirSixteenColumnField) {
  const FixedSymbols names({{0x80, "TEMP"}, {0x200, "START"}, {0xE0, "COUNT"}});
  symbols = &names;
  const std::string pad12(12, ' '), pad11(11, ' ');
  Put(0x200, {0xB6, 0x80});
  // Two paddings add up here: TEMP fills its 16-column field with 12 blanks, and the 5-character
  // row "LDA ^" brings 11 more.
  EXPECT_EQ(Format(0x200), "B680   LDA TEMP" + pad12 + pad11);
  Put(0x200, {0x0E, 0x80, 0xFD});
  // TEMP stands bare before the comma, while START, as the last operand, keeps its 11 field
  // blanks. The other 5 come from the row's own padding.
  EXPECT_EQ(Format(0x200), "0E80FD BRSET 7,TEMP,START" + pad11 + std::string(5, ' '));

  // The register line runs into its 77-column cut.
  NoSink sink;
  NoInput input;
  SimContext context(machine, sink, input);
  context.symbols = &names;
  RegisterLineText text(context);
  // RegisterLine gets its instruction text through this hook, so it has to be set before the call
  // below.
  machine.hooks.text = &text;
  machine.PC = 0x210;
  Put(0x210, {0x3C, 0xE0});
  const std::string line = RegisterLine(machine);
  // The registers take 40 columns and the byte column 7. "INC " takes 4, the name field 16 and the
  // row padding 11, which makes 78, so the cut removes exactly one blank.
  EXPECT_EQ(line.size(), 77u);
  EXPECT_EQ(TrimRight(line), "PC=0210 A=XX X=XX SP=FF CCR=01000 IRQ=1 3CE0   INC COUNT");
}

TEST_F(DisassemblerTest, LineShowsAddressOrNameInElevenColumns) {
  const FixedSymbols names({{0x210, "AVERYLONGLABELNAME"}});
  symbols = &names;
  Put(0x200, {0xA6, 0xFF});
  Put(0x210, {0x9D});
  Put(0x000, {0xC6, 0x12, 0x34});

  const DisassembledLine line = DisassembleLine({machine, symbols}, 0x200);
  // The address fills 11 columns and a blank follows, so the instruction starts at column 12,
  // counted from 0. With 15 characters of bytes and text, 14 blanks bring the line to 41: short
  // lines are padded to the length at which long ones are cut.
  EXPECT_EQ(line.text, "0200        A6FF   LDA #0FF" + std::string(14, ' '));
  EXPECT_EQ(line.next, 0x202);

  // The 18-character name is cut to 11, and the separating blank stays.
  EXPECT_EQ(DisassembleLine({machine, symbols}, 0x210).text.substr(0, 12), "AVERYLONGLA ");
  const DisassembledLine first = DisassembleLine({machine, symbols}, 0x000);
  // The lookup has no name for address 0, yet the line is labelled PORTA, just as operands are.
  EXPECT_EQ(first.text.substr(0, 12), "PORTA       ");
  EXPECT_EQ(first.next, 3);
}

TEST_F(DisassemblerTest, LineIsCutToFortyOneCharacters) {
  const FixedSymbols names({{0x80, "INPUTFLAGS"}, {0x200, "WAITFORINPUT"}});
  symbols = &names;
  Put(0x200, {0x0E, 0x80, 0xFD});
  const DisassembledLine line = DisassembleLine({machine, symbols}, 0x200);
  // The label part takes 12 characters, the bytes 7, "BRSET 7," 8 and "INPUTFLAGS," 11, so only 3
  // of the 41 are left for the target's name.
  EXPECT_EQ(line.text, "WAITFORINPU 0E80FD BRSET 7,INPUTFLAGS,WAI");
  // The cut touches only the text; the next address still counts all three bytes.
  EXPECT_EQ(line.next, 0x203);
}

TEST_F(DisassemblerTest, UndefinedOpcodesAndCellStatesTakeOneByte) {
  for (CellValue opcode : {CellValue{0x31}, CellValue{0x9E}, kCellXX, kCellUU}) {
    // The two cells after the opcode would be taken as operands if the length were wrong, and next
    // would then move past $0301.
    Put(0x300, {opcode, 0x12, 0x34});
    EXPECT_EQ(DisassembleLine({machine, nullptr}, 0x300).next, 0x301) << opcode;
  }
}

TEST_F(DisassemblerTest, ReadsNothingBeyondTheChipAsMemory) {
  // Above $3FF every cell reads as unimplemented.
  EXPECT_EQ(TrimRight(Format(0x400)), "UU     unimplemented");
  // The third byte of this LDA would lie at $0400, so it reads as UU and only the low half of the
  // address is unknown.
  Put(0x3FE, {0xC6, 0x12});
  EXPECT_EQ(TrimRight(Format(0x3FE)), "C612UU LDA 12UU");
}

TEST_F(DisassemblerTest, RegisterLineTextFollowsTheContextsSymbols) {
  NoSink sink;
  NoInput input;
  SimContext context(machine, sink, input);
  // Built while the context has no symbols. The object has to look at the context on each call; a
  // pointer copied here would miss the map set further down.
  RegisterLineText text(context);
  Put(0x200, {0x3C, 0xE0});
  EXPECT_EQ(TrimRight(text.FormatInstruction(machine, 0x200)), "3CE0   INC 00E0");
  // A map loaded later names the operand from then on.
  const FixedSymbols names({{0xE0, "COUNT"}});
  context.symbols = &names;
  EXPECT_EQ(TrimRight(text.FormatInstruction(machine, 0x200)), "3CE0   INC COUNT");
}

}  // namespace
}  // namespace zev

namespace zev {
namespace {

using ::testing::ElementsAre;

// DASM typed at a headless session, with trailing blanks dropped.
class DasmCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Start());
    // Nine bytes make five instructions: LDA at $0200, INCA at $0202, BRA at $0203, NOP at $0205
    // and the extended LDA at $0206.
    session.Execute("MM 200 A6 05 4C 20 FD 9D C6 12 34\n");
  }
  std::vector<std::string> Type(const std::string& lines) {
    std::vector<std::string> out = session.Execute(lines);
    for (std::string& line : out) line = TrimRight(line);
    return out;
  }
  testing::Session session;
};

TEST_F(DasmCommandTest, ListsThreeBytesAtATimeAndGoesOn) {
  // Without an end address, DASM goes on until at least three bytes are listed, always with whole
  // instructions: 2 + 1 here, 2 + 1 next, then a single one of 3. A bare DASM starts where the
  // previous listing stopped.
  EXPECT_THAT(Type("DASM 200\n"), ElementsAre("0200        A605   LDA #5", "0202        4C     INCA"));
  EXPECT_THAT(Type("DASM\n"), ElementsAre("0203        20FD   BRA 0202", "0205        9D     NOP"));
  EXPECT_THAT(Type("DASM\n"), ElementsAre("0206        C61234 LDA 1234"));
}

TEST_F(DasmCommandTest, ListsUpToAnEndAddress) {
  // The end address is not listed itself: 1200 modulo 400 is 200, and the listing stops before
  // $0206.
  EXPECT_THAT(Type("DASM 1200 206\n"),  // the start is taken modulo $400
              ElementsAre("0200        A605   LDA #5", "0202        4C     INCA",
                          "0203        20FD   BRA 0202", "0205        9D     NOP"));
  // Above $3FF there is nothing: the cells read as unimplemented.
  EXPECT_THAT(Type("DASM 3FE 402\n"),
              ElementsAre("03FE        XX     uninitialized", "03FF        XX     uninitialized",
                          "0400        UU     unimplemented", "0401        UU     unimplemented"));
  // The previous listing stopped at $0402, which is brought back to $0002. Two one-byte lines
  // cover only two bytes, so a third instruction is still listed, although it takes the total to
  // five.
  EXPECT_THAT(Type("DASM\n"), ElementsAre("0002        UU     unimplemented", "0003        UU     unimplemented",
                                          "0004        0000UU BRSET 0,PORTA,UU"));
  // Start and end are the same, so no address lies in the range.
  EXPECT_THAT(Type("DASM 206 206\n"), ::testing::IsEmpty());
}

TEST_F(DasmCommandTest, DefaultListingWrapsAtTheTopOfMemory) {
  // The default listing brings the address back to 0 after $03FF, whereas the listing with an end
  // address above goes on to $0400. Two bytes are listed before the wrap, so one more instruction
  // follows it.
  const std::vector<std::string> lines = Type("DASM 3FE\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "03FE        XX     uninitialized");
  EXPECT_EQ(lines[1], "03FF        XX     uninitialized");
  EXPECT_EQ(lines[2].substr(0, 12), "PORTA       ");
}

}  // namespace
}  // namespace zev

namespace zev {
namespace {

// Our text for an instruction in the independent HC08 assembler's syntax:
// "0x" numbers, "*" for direct addresses, "#" for bit numbers.
std::string InOracleSyntax(int opcode, const std::string& text) {
  // Expects the text without its byte column and trailing blanks. Instructions without operands
  // hold no blank and return below as the bare mnemonic in lower case.
  const auto blank = text.find(' ');
  std::string mnemonic = text.substr(0, blank);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& c : mnemonic) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (blank == std::string::npos) return mnemonic;
  std::vector<std::string> parts;
  std::string rest = text.substr(blank + 1);
  // Each pass takes the text before a comma and erases it together with the comma; the last piece
  // is added after the loop. "7,0080,0200" becomes 7, 0080 and 0200.
  for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1)) {
    parts.push_back(rest.substr(0, comma));
  }
  parts.push_back(rest);
  const auto hex = [](const std::string& digits) { return "0x" + digits; };
  // The 0xC0 row shares its operand class with direct addressing but takes a 16-bit address, so
  // the opcode decides whether the "*" is written.
  const bool extended = opcode >= 0xC0 && opcode < 0xD0;
  std::string operands;
  switch (kMnemonicTable[opcode].operandClass) {
    case OperandClass::kNone:
      // Instructions without operand text have already returned, so what arrives here is a form
      // such as "TST ,X".
      operands = ",x";
      break;
    case OperandClass::kByte:
      // This class covers immediates and index offsets. From 0xA0 up the text starts with "#",
      // which is dropped so that 0x can go between it and the digits: "#3C" becomes "#0x3C".
      operands = opcode >= 0xA0 ? "#" + hex(parts[0].substr(1)) : hex(parts[0]) + ",x";
      break;
    case OperandClass::kRelative:
      operands = hex(parts[0]);
      break;
    case OperandClass::kDirect:
      operands = "*" + hex(parts[0]);
      break;
    case OperandClass::kAddress:
      operands = (extended ? "" : "*") + hex(parts[0]);
      break;
    case OperandClass::kBitDirect:
      operands = "#" + parts[0] + ",*" + hex(parts[1]);
      break;
    case OperandClass::kBitBranch:
      operands = "#" + parts[0] + ",*" + hex(parts[1]) + "," + hex(parts[2]);
      break;
    case OperandClass::kIndexOffset:
      operands = hex(parts[0]) + ",x";
      break;
    default:
      break;
  }
  return mnemonic + " " + operands;
}

// The data bytes of an Intel HEX file by address.
std::map<uint16_t, int> ReadIntelHex(const std::filesystem::path& file) {
  std::map<uint16_t, int> bytes;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // A data record has a colon, two digits of count, four of address, two of type and two of
    // checksum, so 11 characters are the minimum. Records of a type other than 00, such as the end
    // record, are skipped; the checksum is not compared.
    if (line.size() < 11 || line[0] != ':' || line.substr(7, 2) != "00") continue;
    const int count = std::stoi(line.substr(1, 2), nullptr, 16);
    const int address = std::stoi(line.substr(3, 4), nullptr, 16);
    for (int i = 0; i < count; ++i) {
      // Data starts at column 9 with two digits per byte, so byte i is read from column 9 + 2 * i.
      bytes[static_cast<uint16_t>(address + i)] = std::stoi(line.substr(9 + 2 * i, 2), nullptr, 16);
    }
  }
  return bytes;
}

// Every defined opcode disassembled, then assembled again by an assembler
// written elsewhere: the mnemonic rows and operand texts must mean the same
// bytes to it.
TEST(DisassemblerOracle, EveryOpcodeReadsBackAsTheSameBytes) {
  // Both tools must be on the path; without them the test is skipped and not failed.
  if (std::system("command -v sdas6808 >/dev/null 2>&1 && command -v sdld6808 >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "sdas6808/sdld6808 not installed";
  }
  testing::TempFolder folder;
  Machine machine;
  std::string source = " .area CODE (ABS)\n .org 0x240\n";
  // Must match the .org above, since targets and expected bytes are computed from it. Starting at
  // $0240 leaves 448 bytes up to $03FF, beyond which cells would read as unimplemented.
  uint16_t address = 0x240;
  std::map<uint16_t, int> expected;
  std::map<uint16_t, std::string> lineAt;  // the source line of each byte
  for (int opcode = 0; opcode < 256; ++opcode) {
    if (!IsDefinedOpcode(opcode)) continue;
    // Operands that keep each form: 16-bit values above $FF, near targets.
    std::vector<CellValue> cells = {CellValue(opcode)};
    // A nonzero operand also matters for the text: address 0 would come out as PORTA, which
    // InOracleSyntax cannot turn into a number.
    if (LengthTable[opcode] == 2) cells.push_back(0x5A);
    if (LengthTable[opcode] == 3) {
      cells.push_back(opcode < 0x10 ? 0x80 : 0x12);
      // F0 is -16, so the first bit branch, at $0240, goes to 0243 - 10 = 0233.
      cells.push_back(opcode < 0x10 ? 0xF0 : 0x34);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
      machine.memory.cells[address + i] = cells[i];
      expected[static_cast<uint16_t>(address + i)] = cells[i];
    }
    // The cells have to be in place at their final address first, because relative targets depend
    // on it. substr(7) drops the byte column.
    const std::string text = TrimRight(FormatInstruction({machine, nullptr}, address).substr(7));
    const std::string line = InOracleSyntax(opcode, text);
    for (std::size_t i = 0; i < cells.size(); ++i) lineAt[static_cast<uint16_t>(address + i)] = text + " = " + line;
    source += " " + line + "\n";
    address = static_cast<uint16_t>(address + cells.size());
  }
  folder.WriteFile("rows.asm", source);
  // The first command starts the log and the second appends to it, so a failure can show the
  // messages of both tools.
  const std::string command = "cd '" + folder.path().string() +
                              "' && sdas6808 -o rows.asm >log 2>&1 && sdld6808 -n -i rows.ihx rows.rel >>log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << folder.ReadFile("log") << source;
  std::map<uint16_t, int> assembled = ReadIntelHex(folder.path() / "rows.ihx");
  // The sizes are compared before the loop because assembled[at] inserts a 0 for a missing
  // address. This check also catches bytes that the assembler produced beyond the expected ones.
  EXPECT_EQ(assembled.size(), expected.size());
  for (const auto& [at, byte] : expected) {
    EXPECT_EQ(assembled[at], byte) << lineAt[at];
  }
}

}  // namespace
}  // namespace zev

namespace zev {
namespace {

// A form is found as its text padded to the row width: trailing blanks do
// not count, text past the width is not looked at, and a text that stands
// on several rows finds the first.
TEST(MnemonicRows, FindRowComparesTheTextAsPaddedToTheRowWidth) {
  for (int row = 0; row < kMnemonicRows; ++row) {
    const std::string padded = PaddedRow(row);
    // Some texts stand on several rows, so the expected answer is the earliest row with the same
    // padded text, which may not be the row itself.
    int first = row;
    for (int earlier = 0; earlier < row; ++earlier) {
      if (PaddedRow(earlier) == padded) {
        first = earlier;
        break;
      }
    }
    EXPECT_EQ(FindRow(padded), first) << padded;
    EXPECT_EQ(FindRow(padded + "ignored"), first) << padded;
  }
  struct FormCase {
    std::string_view form;
    bool found;
  };
  // Blanks at the end do not count, but a leading one shifts the text and prevents a match.
  const FormCase cases[] = {{"INX", true}, {"INX   ", true}, {" INX", false}, {"INY", false}};
  // FindRow reports a form that is not in the table with a negative value, since row 0 is a valid
  // result.
  for (const FormCase& c : cases) EXPECT_EQ(FindRow(c.form) >= 0, c.found) << c.form;
}

}  // namespace
}  // namespace zev
