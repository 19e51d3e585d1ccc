// The operation table against the published 68HC05 opcode map: every row
// is found by the lookup and encodes to the opcode and length the map
// gives; a sample of every row is also checked byte for byte against
// sdas6808 when that assembler is installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "assembler/instruction_encoder.h"
#include "assembler/operation_table.h"
#include "assembler/symbol_table.h"
#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {
namespace {

// The opcode map as printed: one line per column (high nibble), sixteen
// cells for the low nibble; "-" is no instruction.
constexpr const char* kOpcodeMap[16] = {
    "BRSET0 BRCLR0 BRSET1 BRCLR1 BRSET2 BRCLR2 BRSET3 BRCLR3 BRSET4 BRCLR4 BRSET5 BRCLR5 BRSET6 BRCLR6 BRSET7 BRCLR7",
    "BSET0 BCLR0 BSET1 BCLR1 BSET2 BCLR2 BSET3 BCLR3 BSET4 BCLR4 BSET5 BCLR5 BSET6 BCLR6 BSET7 BCLR7",
    "BRA BRN BHI BLS BCC BCS BNE BEQ BHCC BHCS BPL BMI BMC BMS BIL BIH",
    "NEG - - COM LSR - ROR ASR ASL ROL DEC - INC TST - CLR",
    "NEGA - MUL COMA LSRA - RORA ASRA ASLA ROLA DECA - INCA TSTA - CLRA",
    "NEGX - - COMX LSRX - RORX ASRX ASLX ROLX DECX - INCX TSTX - CLRX",
    "NEG - - COM LSR - ROR ASR ASL ROL DEC - INC TST - CLR",
    "NEG - - COM LSR - ROR ASR ASL ROL DEC - INC TST - CLR",
    "RTI RTS - SWI - - - - - - - - - - STOP WAIT",
    "- - - - - - - TAX CLC SEC CLI SEI RSP NOP - TXA",
    "SUB CMP SBC CPX AND BIT LDA - EOR ADC ORA ADD - BSR LDX -",
    "SUB CMP SBC CPX AND BIT LDA STA EOR ADC ORA ADD JMP JSR LDX STX",
    "SUB CMP SBC CPX AND BIT LDA STA EOR ADC ORA ADD JMP JSR LDX STX",
    "SUB CMP SBC CPX AND BIT LDA STA EOR ADC ORA ADD JMP JSR LDX STX",
    "SUB CMP SBC CPX AND BIT LDA STA EOR ADC ORA ADD JMP JSR LDX STX",
    "SUB CMP SBC CPX AND BIT LDA STA EOR ADC ORA ADD JMP JSR LDX STX",
};
// Instruction length of each column, as printed under the map.
constexpr int kColumnLength[16] = {3, 2, 2, 2, 1, 1, 2, 1, 1, 1, 2, 2, 3, 3, 2, 1};
// Cycles of each opcode as printed in the map's cells.
constexpr const char* kCycleMap[16] = {
    "5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5", "5 5 5 5 5 5 5 5 5 5 5 5 5 5 5 5",
    "3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3", "5 0 0 5 5 0 5 5 5 5 5 0 5 4 0 5",
    "3 0 11 3 3 0 3 3 3 3 3 0 3 3 0 3", "3 0 0 3 3 0 3 3 3 3 3 0 3 3 0 3",
    "6 0 0 6 6 0 6 6 6 6 6 0 6 5 0 6", "5 0 0 5 5 0 5 5 5 5 5 0 5 4 0 5",
    "9 6 0 10 0 0 0 0 0 0 0 0 0 0 2 2", "0 0 0 0 0 0 0 2 2 2 2 2 2 2 0 2",
    "2 2 2 2 2 2 2 0 2 2 2 2 0 6 2 0", "3 3 3 3 3 3 3 4 3 3 3 3 2 5 3 4",
    "4 4 4 4 4 4 4 5 4 4 4 4 3 6 4 5", "5 5 5 5 5 5 5 6 5 5 5 5 4 7 5 6",
    "4 4 4 4 4 4 4 5 4 4 4 4 3 6 4 5", "3 3 3 3 3 3 3 4 3 3 3 3 2 5 3 4",
};

// Runs of blanks count as one separator. The "-" and "0" cells are words too, which keeps a word's
// index equal to the low nibble of its opcode.
std::vector<std::string> Words(const char* line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Second names for the same opcode, each mapped to the one printed in the map. An alias missing
// here would get no map cell and fail the encoding test.
const std::map<std::string, std::string> kAliases = {
    {"CMPA", "CMP"}, {"CMPX", "CPX"}, {"LSL", "ASL"}, {"LSLA", "ASLA"},
    {"LSLX", "ASLX"}, {"BHS", "BCC"}, {"BLO", "BCS"}};

// The opcode the map gives to a mnemonic in one of the columns, or -1.
int MapOpcode(std::string mnemonic, std::initializer_list<int> columns) {
  // The alias is resolved first, since the map holds the main names alone. LSLA becomes ASLA,
  // found in column 4 at position 8, which gives 0x48.
  if (auto alias = kAliases.find(mnemonic); alias != kAliases.end()) mnemonic = alias->second;
  // The same mnemonic can stand in several columns, one per addressing mode: NEG is in 3, 6 and 7.
  // The caller therefore picks the mode by the columns it passes, and the first hit wins.
  for (int column : columns) {
    auto cells = Words(kOpcodeMap[column]);
    for (int low = 0; low < 16; ++low)
      if (cells[low] == mnemonic) return column * 16 + low;
  }
  return -1;
}

// One sample statement of a row: its operands, and what the map says the
// bytes start with and how many there are.
struct RowSample {
  std::string source;  // our syntax
  std::string other;   // sdas6808 syntax, "" when not comparable
  int opcode;
  int length;
};

// The part of the pattern before the first blank, so "ADC #^" gives "ADC". Without a blank, find
// returns npos and substr takes the whole pattern.
std::string Word(const OperationEntry& row) {
  std::string_view p = row.pattern.Trimmed();
  return std::string(p.substr(0, p.find(' ')));
}
// The part after the first blank, with "^" in the place of an operand: "ADC #^" gives "#^". It is
// empty for a row without operands, which Sample takes as the inherent form.
std::string Shape(const OperationEntry& row) {
  std::string_view p = row.pattern.Trimmed();
  std::size_t blank = p.find(' ');
  return blank == std::string_view::npos ? "" : std::string(p.substr(blank + 1));
}

// Column 3 holds the direct forms of these instructions, so a cell there is the test: NEG is found
// at 0x30, while LDA gives -1.
bool IsReadModifyWrite(const std::string& word) { return MapOpcode(word, {3}) >= 0; }

// Builds the statement for a row and the opcode and length to expect. Branch and bit rows are
// settled by their form code first; the others are told apart by the shape of their operands. The
// columns given to MapOpcode must match the addressing mode of the operand written in the sample.
RowSample Sample(const OperationEntry& row) {
  const std::string word = Word(row);
  const std::string shape = Shape(row);
  // sdas6808 knows the aliases under their main names only.
  std::string lower = kAliases.count(word) != 0 ? kAliases.at(word) : word;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  // The target is the statement itself, "*" here and "." in sdas6808, so it is in range at
  // whatever address the line lands. Column 10 is there for BSR, which sits at 0xAD among the
  // immediate instructions.
  if (row.form == FormCode::kRelative)
    return {" " + word + " *", " " + lower + " .", MapOpcode(word, {2, 10}), 2};
  // The map lists a separate name for each bit, so the bit number is appended: BSET with bit 3 is
  // looked up as BSET3 and found at 0x16.
  if (row.form == FormCode::kBit)
    return {" " + word + " 3,$40", " " + lower + " #3,*0x40", MapOpcode(word + "3", {1}), 2};
  // Bit 5 makes BRSET into BRSET5, found at 0x0A. The third operand is again the statement's own
  // address.
  if (row.form == FormCode::kBitBranch)
    return {" " + word + " 5,$40,*", " " + lower + " #5,*0x40,.", MapOpcode(word + "5", {0}), 3};
  // Read-modify-write instructions have no cells in the extended columns 12 and 13, so a plain "^"
  // means a one-byte address for them. For the rest it is sampled as a two-byte address.
  const bool rmw = IsReadModifyWrite(word);
  if (shape.empty()) return {" " + word, " " + lower, MapOpcode(word, {4, 5, 8, 9}), 1};
  if (shape == "#^") return {" " + word + " #$12", " " + lower + " #0x12", MapOpcode(word, {10}), 2};
  // Column 7 serves the read-modify-write instructions and column 15 the others. No mnemonic is in
  // both, so the search order does not matter.
  if (shape == ",X") return {" " + word + " ,X", " " + lower + " ,x", MapOpcode(word, {7, 15}), 1};
  if (shape == "<^" || (shape == "^" && rmw))
    return {" " + word + " " + (shape == "^" ? "" : "<") + "$40", " " + lower + " *0x40",
            MapOpcode(word, {3, 11}), 2};
  if (shape == "<^,X" || (shape == "^,X" && rmw))
    return {" " + word + " " + (shape == "^,X" ? "" : "<") + "$05,X", " " + lower + " 0x05,x",
            MapOpcode(word, {6, 14}), 2};
  if (shape == ">^") return {" " + word + " >$0140", " " + lower + " 0x0140", MapOpcode(word, {12}), 3};
  if (shape == ">^,X")
    return {" " + word + " >$0123,X", " " + lower + " 0x0123,x", MapOpcode(word, {13}), 3};
  // The value is above 255 on purpose. A row that chooses its own size could take the two-byte
  // form for a small value, and the expected length of 3 would be wrong.
  if (shape == "^") return {" " + word + " $0140", " " + lower + " 0x0140", MapOpcode(word, {12}), 3};
  if (shape == "^,X")
    return {" " + word + " $0123,X", " " + lower + " 0x0123,x", MapOpcode(word, {13}), 3};
  // A shape not handled above gets opcode -1, which the opcode map test turns into a failure. The
  // sdas6808 comparison would just see two empty lines.
  return {"", "", -1, 0};
}

TEST(OperationTable, SortedByByteValueAndEveryRowFound) {
  // Rows are numbered from 1, because the lookup returns 0 for a pattern it does not find.
  for (int row = 1; row <= kOperationRows; ++row) {
    if (row > 1) {
      // The comparison is strict, so it rules out duplicate patterns as well as wrong order.
      EXPECT_LT(OperationRow(row - 1).pattern.Compare(OperationRow(row).pattern), 0) << row;
    }
    EXPECT_EQ(LookupOperation(OperationRow(row).pattern), row) << OperationRow(row).pattern.Trimmed();
  }
  EXPECT_EQ(std::string(OperationRow(1).pattern.Trimmed()), "ADC #^");
  EXPECT_EQ(std::string(OperationRow(kOperationRows).pattern.Trimmed()), "WAIT");
}

TEST(OperationTable, PatternsInNoRowAreNotFound) {
  // The misses fall before the first row, after the last and between rows. "ADC" is the start of a
  // real pattern, "WAITX" is one with a letter added, and "LDA # ^" has a blank inside the
  // operand.
  for (const char* p : {"", "AAA", "ADC", "LDA # ^", "WAITX", "ZZZ", "LDA ^ ,X", "~~~~~~~~~~~~~~~~"})
    EXPECT_EQ(LookupOperation(FixedName::From(p)), 0) << p;
}

TEST(OperationTable, EveryInstructionRowEncodesAsTheOpcodeMapSays) {
  int instructions = 0;
  for (int r = 1; r <= kOperationRows; ++r) {
    const OperationEntry& row = OperationRow(r);
    if (!IsInstruction(row.form)) continue;
    ++instructions;
    RowSample sample = Sample(row);
    ASSERT_GE(sample.opcode, 0) << "no map cell for " << row.pattern.Trimmed();
    // A fresh run for each row, so the output holds the bytes of this one statement.
    AsmRun run;
    const auto& result = run.Assemble(sample.source);
    ASSERT_EQ(result.status, 0) << sample.source << ": " << result.message;
    auto bytes = run.Bytes();
    // This has to be an ASSERT: reading bytes[0] of an empty vector would be undefined.
    ASSERT_EQ(static_cast<int>(bytes.size()), sample.length) << sample.source;
    EXPECT_EQ(bytes[0], sample.opcode) << sample.source;
    // Checks the sample's own length against the one printed for the column. Opcode 0xCC has high
    // nibble 12, whose length is 3.
    EXPECT_EQ(kColumnLength[sample.opcode >> 4], sample.length) << sample.source;
  }
  // Guards against a pass in which the filter skipped the whole table.
  EXPECT_GT(instructions, 0);
}

TEST(OperationTable, CycleTableMatchesTheMap) {
  for (int column = 0; column < 16; ++column) {
    auto cells = Words(kCycleMap[column]);
    // Empty cells are compared too: an opcode with no instruction must have 0 cycles. Column 4,
    // position 2 is 0x42, MUL, with 11.
    for (int low = 0; low < 16; ++low)
      EXPECT_EQ(CycleTable()[column * 16 + low], std::stoi(cells[low]))
          << "opcode " << column * 16 + low;
  }
}

// sdas6808 assembles the same sample lines; its Intel HEX output must hold
// the same bytes.
std::vector<uint8_t> ReadIntelHex(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<uint8_t> bytes;
  for (std::string line; std::getline(in, line);) {
    // The shortest complete line has 11 characters: the colon, count, address, type and checksum.
    // Type 00 at offset 7 marks data; the end record and others are passed over. Addresses are
    // ignored, so the bytes come out joined in file order.
    if (line.size() < 11 || line[0] != ':' || line.substr(7, 2) != "00") continue;
    int count = std::stoi(line.substr(1, 2), nullptr, 16);
    // Data starts at offset 9, two digits per byte: ":010200009D60" has count 1 and yields 9D.
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(std::stoi(line.substr(9 + 2 * i, 2), nullptr, 16)));
  }
  return bytes;
}

// Assembles the lines with sdas6808 and returns the bytes, or fails.
std::vector<uint8_t> AssembleWithSdas(const std::string& lines, const std::filesystem::path& dir) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the command reads it.
  std::ofstream(dir / "f.asm") << " .area CODE (ABS)\n .org 0x200\n" << lines;
  // The assembler leaves a relocatable file, and the linker turns it into the Intel HEX that is
  // read back.
  std::string command = "cd " + dir.string() +
                        " && sdas6808 -o f.asm >/dev/null 2>&1 && sdld6808 -n -i f.ihx f.rel >/dev/null 2>&1";
  // The empty result differs from the bytes of our own run, so a tool that fails makes the
  // comparison fail too.
  if (std::system(command.c_str()) != 0) return {};
  return ReadIntelHex(dir / "f.ihx");
}

TEST(OperationTable, EveryInstructionRowMatchesSdas6808) {
  if (std::system("command -v sdas6808 >/dev/null 2>&1 && command -v sdld6808 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "sdas6808 is not installed";
  // The process number keeps test processes running at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("asm_oracle_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // In chunks that fit the 512 bytes of ROM from $0200.
  std::string ours, theirs;
  int inChunk = 0;
  // Assembles the collected lines both ways, compares the bytes and empties the buffers for the
  // next chunk.
  auto compare = [&] {
    AsmRun run;
    ASSERT_EQ(run.Assemble(ours).status, 0) << run.result.message;
    EXPECT_EQ(run.Bytes(), AssembleWithSdas(theirs, dir)) << ours;
    ours.clear();
    theirs.clear();
    inChunk = 0;
  };
  for (int r = 1; r <= kOperationRows; ++r) {
    const OperationEntry& row = OperationRow(r);
    if (!IsInstruction(row.form)) continue;
    RowSample sample = Sample(row);
    ours += sample.source + "\n";
    theirs += sample.other + "\n";
    // At three bytes at most per instruction, 100 lines take no more than 300 of the 512 bytes.
    if (++inChunk == 100) compare();
  }
  // The last chunk is normally short of 100 lines and would otherwise go uncompared.
  if (inChunk > 0) compare();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarn::testing
