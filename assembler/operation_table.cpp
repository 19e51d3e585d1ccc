/*
 * Builds the assembler's operation table and cycle counts at compile time and answers lookups in
 * them at run time. Short word lists are expanded into one row per word and operand shape, the
 * rows are sorted by pattern, and a perfect hash is then built over the sorted rows. A lookup
 * takes a blank-padded pattern such as BuildPattern makes and gives a row number counted from 1,
 * or 0 for no match; OperationRow turns that number into the entry. Static assertions stop the
 * build when the rows, their order or the hash do not fit together.
 */
#include "assembler/operation_table.h"

#include "assembler/operation_hash.h"

#include <algorithm>

namespace tarn {
namespace {

// The table is generated at compile time from the opcode map's groups, the
// way the map is printed: column (high nibble) by addressing form, row (low
// nibble) by operation.

struct Mnemonic {
  std::string_view word;
  // Branches and inherents keep their whole opcode here. The other groups keep the low nibble,
  // which the Add functions join to a column.
  uint8_t low;  // row of the opcode map
};

constexpr Mnemonic kRegisterMemory[] = {
    {"SUB", 0x0}, {"CMP", 0x1}, {"CMPA", 0x1}, {"SBC", 0x2}, {"CPX", 0x3},
    {"CMPX", 0x3}, {"AND", 0x4}, {"BIT", 0x5}, {"LDA", 0x6}, {"EOR", 0x8},
    {"ADC", 0x9}, {"ORA", 0xA}, {"ADD", 0xB}, {"LDX", 0xE},
};
// These words have no immediate form, so they are expanded with immediate false. An immediate JSR
// would get 0xA0 | 0xD = 0xAD, which is the opcode of BSR.
constexpr Mnemonic kStoreJump[] = {{"STA", 0x7}, {"STX", 0xF}, {"JMP", 0xC}, {"JSR", 0xD}};
constexpr Mnemonic kReadModifyWrite[] = {
    {"NEG", 0x0}, {"COM", 0x3}, {"LSR", 0x4}, {"ROR", 0x6}, {"ASR", 0x7}, {"ASL", 0x8},
    {"LSL", 0x8}, {"ROL", 0x9}, {"DEC", 0xA}, {"INC", 0xC}, {"TST", 0xD}, {"CLR", 0xF},
};
constexpr Mnemonic kBranches[] = {
    {"BRA", 0x20}, {"BRN", 0x21}, {"BHI", 0x22}, {"BLS", 0x23}, {"BCC", 0x24},
    {"BHS", 0x24}, {"BCS", 0x25}, {"BLO", 0x25}, {"BNE", 0x26}, {"BEQ", 0x27},
    {"BHCC", 0x28}, {"BHCS", 0x29}, {"BPL", 0x2A}, {"BMI", 0x2B}, {"BMC", 0x2C},
    {"BMS", 0x2D}, {"BIL", 0x2E}, {"BIH", 0x2F}, {"BSR", 0xAD},
};
constexpr Mnemonic kInherents[] = {
    {"MUL", 0x42}, {"RTI", 0x80}, {"RTS", 0x81}, {"SWI", 0x83}, {"STOP", 0x8E},
    {"WAIT", 0x8F}, {"TAX", 0x97}, {"CLC", 0x98}, {"SEC", 0x99}, {"CLI", 0x9A},
    {"SEI", 0x9B}, {"RSP", 0x9C}, {"NOP", 0x9D}, {"TXA", 0x9F},
};

struct Directive {
  std::string_view pattern;
  FormCode form;
};

// The operands are written into the pattern itself, so each accepted operand count needs its own
// row: RAMLOC stands here with and without one.
constexpr Directive kDirectives[] = {
    {"BASE ^", FormCode::kBase},
    {"CYCLE_ADDER_OFF", FormCode::kCycleAdderOff},
    {"CYCLE_ADDER_ON", FormCode::kCycleAdderOn},
    {"DS ^", FormCode::kReserve},
    {"RMB ^", FormCode::kReserve},
    {"EJECT", FormCode::kPage},
    {"PAGE", FormCode::kPage},
    {"ELSEIF", FormCode::kElseIf},
    {"END", FormCode::kEnd},
    {"ENDIF", FormCode::kEndIf},
    {"EQU ^", FormCode::kEqu},
    {"HEADER ^", FormCode::kHeader},
    {"IF ^", FormCode::kIf},
    {"IFNOT ^", FormCode::kIfNot},
    {"INCLUDE ^", FormCode::kInclude},
    {"LIST", FormCode::kList},
    {"MACRO ^", FormCode::kMacro},
    {"MACRO ^ ^", FormCode::kMacro},
    {"MACRO ^ ^,^", FormCode::kMacro},
    {"MACRO ^ ^,^,^", FormCode::kMacro},
    {"MACRO ^ ^,^,^,^", FormCode::kMacro},
    {"MACRO ^ ^,^,^,^,", FormCode::kMacro},  // cut at 16: five or more formals
    {"MACROEND", FormCode::kMacroEnd},
    {"NOLIST", FormCode::kNoList},
    {"ORG ^", FormCode::kOrg},
    {"PAGELENGTH ^", FormCode::kPageLength},
    {"PAGEWIDTH ^", FormCode::kPageWidth},
    {"RAMEND ^", FormCode::kRamEnd},
    {"RAMLOC", FormCode::kRamLoc},
    {"RAMLOC ^", FormCode::kRamLoc},
    {"RAMSTART ^", FormCode::kRamStart},
    {"SET ^", FormCode::kSet},
    {"SETNOT ^", FormCode::kSetNot},
    {"SUBHEADER ^", FormCode::kSubheader},
};

// DB, DW, FCB and FDB take one to seven operands in the table; longer lists
// are cut by the pattern builder to the seven-operand row.
struct DataWord {
  std::string_view word;
  FormCode form;
};
constexpr DataWord kDataWords[] = {{"DB", FormCode::kDefineBytes},
                                   {"FCB", FormCode::kDefineBytes},
                                   {"DW", FormCode::kDefineWords},
                                   {"FDB", FormCode::kDefineWords}};

using Table = std::array<OperationEntry, kOperationRows>;

// Rows may be added in any order, since they are sorted afterwards. One row more than
// kOperationRows would write outside the array, which constant evaluation rejects, so the build
// stops.
struct TableBuilder {
  Table rows{};
  int count = 0;

  constexpr void Add(std::string_view word, std::string_view shape, uint8_t length,
                     FormCode form, uint8_t op1, uint8_t op2 = 0, uint8_t op3 = 0) {
    OperationEntry& row = rows[count++];
    int at = 0;
    auto put = [&](char c) {
      // Long patterns must be cut at the same length as in BuildPattern, or a long operand list
      // would not find its row.
      if (at < kNameChars) row.pattern.text[at++] = c;
    };
    for (char c : word) put(c);
    if (!shape.empty()) {
      // BuildPattern puts one blank between the word and its operands, so the row needs the same
      // blank to match.
      put(' ');
      for (char c : shape) put(c);
    }
    while (at < kNameChars) row.pattern.text[at++] = ' ';
    row.opcodes[0] = op1;
    row.opcodes[1] = op2;
    row.opcodes[2] = op3;
    row.length = length;
    row.form = form;
  }
};

constexpr void AddRegisterMemory(TableBuilder& t, const Mnemonic& m, bool immediate) {
  const uint8_t n = m.low;
  if (immediate) t.Add(m.word, "#^", 2, FormCode::kFixed, 0xA0 | n);
  t.Add(m.word, ",X", 1, FormCode::kInherent, 0xF0 | n);
  t.Add(m.word, "<^", 2, FormCode::kFixed, 0xB0 | n);
  t.Add(m.word, "<^,X", 2, FormCode::kFixed, 0xE0 | n);
  t.Add(m.word, ">^", 3, FormCode::kFixed, 0xC0 | n);
  t.Add(m.word, ">^,X", 3, FormCode::kFixed, 0xD0 | n);
  // Without a size mark both candidates are stored, shortest first: LDA gets 0xB6 for direct and
  // 0xC6 for extended. The length is that of the longer one.
  t.Add(m.word, "^", 3, FormCode::kDirectOrExtended, 0xB0 | n, 0xC0 | n);
  t.Add(m.word, "^,X", 3, FormCode::kAutoOffset, 0xF0 | n, 0xE0 | n, 0xD0 | n);
}

constexpr void AddReadModifyWrite(TableBuilder& t, const Mnemonic& m) {
  const uint8_t n = m.low;
  t.Add(m.word, ",X", 1, FormCode::kInherent, 0x70 | n);
  t.Add(m.word, "<^", 2, FormCode::kFixed, 0x30 | n);
  // This group has no extended form, so an operand without a size mark gets the same opcode as one
  // marked with <. The indexed pair below works the same way.
  t.Add(m.word, "^", 2, FormCode::kFixed, 0x30 | n);
  t.Add(m.word, "<^,X", 2, FormCode::kFixed, 0x60 | n);
  t.Add(m.word, "^,X", 2, FormCode::kFixed, 0x60 | n);
  // NEGA ... CLRA, NEGX ... CLRX: the word with the register letter appended.
  char a[5] = {}, x[5] = {};
  // The buffers hold five characters, so a word in this group may have at most four letters before
  // its register letter.
  std::size_t len = m.word.size();
  for (std::size_t i = 0; i < len; ++i) a[i] = x[i] = m.word[i];
  a[len] = 'A';
  x[len] = 'X';
  t.Add(std::string_view(a, len + 1), "", 1, FormCode::kInherent, 0x40 | n);
  t.Add(std::string_view(x, len + 1), "", 1, FormCode::kInherent, 0x50 | n);
}

constexpr void AddDataRows(TableBuilder& t, const DataWord& d) {
  constexpr std::string_view kShapes = "^,^,^,^,^,^,^";
  // A list of n operands takes n carets and n - 1 commas, so 2n - 1 characters. Seven operands
  // after FCB make 17 characters and lose the last caret, but the comma left at the end keeps that
  // row apart from the one for six.
  for (std::size_t n = 1; n <= 7; ++n) t.Add(d.word, kShapes.substr(0, 2 * n - 1), 0, d.form, 0);
}

constexpr bool PatternLess(const OperationEntry& a, const OperationEntry& b) {
  for (int i = 0; i < kNameChars; ++i) {
    // Compared as unsigned, so the order does not depend on whether char is signed on the building
    // platform.
    auto ca = static_cast<unsigned char>(a.pattern.text[i]);
    auto cb = static_cast<unsigned char>(b.pattern.text[i]);
    if (ca != cb) return ca < cb;
  }
  return false;
}

constexpr Table BuildTable() {
  TableBuilder t;
  for (const auto& m : kRegisterMemory) AddRegisterMemory(t, m, true);
  for (const auto& m : kStoreJump) AddRegisterMemory(t, m, false);
  for (const auto& m : kReadModifyWrite) AddReadModifyWrite(t, m);
  for (const auto& m : kBranches) t.Add(m.word, "^", 2, FormCode::kRelative, m.low);
  // The four bit operations store the opcode for bit 0. In the 6805 opcode map bit n lies 2n
  // further on, so together they fill 0x00 to 0x1F.
  t.Add("BRSET", "^,^,^", 3, FormCode::kBitBranch, 0x00);
  t.Add("BRCLR", "^,^,^", 3, FormCode::kBitBranch, 0x01);
  t.Add("BSET", "^,^", 2, FormCode::kBit, 0x10);
  t.Add("BCLR", "^,^", 2, FormCode::kBit, 0x11);
  for (const auto& m : kInherents) t.Add(m.word, "", 1, FormCode::kInherent, m.low);
  for (const auto& d : kDirectives) t.Add(d.pattern, "", 0, d.form, 0);
  for (const auto& d : kDataWords) AddDataRows(t, d);
  // Catches too few rows: a throw reached during constant evaluation is a compile error. Adding a
  // word means raising kOperationRows by the number of rows it expands to.
  if (t.count != kOperationRows) throw "row count differs from kOperationRows";
  // Row numbers are positions after this sort, so a new pattern shifts the numbers of all rows
  // behind it.
  std::sort(t.rows.begin(), t.rows.end(), PatternLess);
  return t.rows;
}

constexpr Table kOperationTable = BuildTable();

// Strict order also rules out duplicates: of two equal patterns neither is less, so the check
// fails.
constexpr bool TableIsStrictlySorted() {
  for (int i = 1; i < kOperationRows; ++i)
    if (!PatternLess(kOperationTable[i - 1], kOperationTable[i])) return false;
  return true;
}
static_assert(TableIsStrictlySorted(), "patterns must be unique and in byte order");

// Cycle counts by addressing column of the register/memory group:
// immediate $A_, direct $B_, extended $C_, 16-bit offset $D_, 8-bit offset
// $E_, no offset $F_.
struct ColumnCycles {
  uint8_t low;
  uint8_t immediate, direct, extended, offset16, offset8, offset0;
};

constexpr std::array<uint8_t, 256> BuildCycles() {
  // Opcodes that no step below sets keep a count of 0, for example 0x31.
  std::array<uint8_t, 256> c{};
  for (int op = 0x00; op <= 0x1F; ++op) c[op] = 5;
  for (int op = 0x20; op <= 0x2F; ++op) c[op] = 3;
  c[0xAD] = 6;
  for (uint8_t n : {0x0, 0x3, 0x4, 0x6, 0x7, 0x8, 0x9, 0xA, 0xC, 0xF}) {
    c[0x30 | n] = 5;
    c[0x40 | n] = 3;
    c[0x50 | n] = 3;
    c[0x60 | n] = 6;
    c[0x70 | n] = 5;
  }
  c[0x3D] = 4;  // TST only reads
  c[0x4D] = 3;
  c[0x5D] = 3;
  c[0x6D] = 5;
  c[0x7D] = 4;
  c[0x42] = 11;
  constexpr ColumnCycles kColumns[] = {
      {0x0, 2, 3, 4, 5, 4, 3}, {0x1, 2, 3, 4, 5, 4, 3}, {0x2, 2, 3, 4, 5, 4, 3},
      {0x3, 2, 3, 4, 5, 4, 3}, {0x4, 2, 3, 4, 5, 4, 3}, {0x5, 2, 3, 4, 5, 4, 3},
      {0x6, 2, 3, 4, 5, 4, 3}, {0x7, 0, 4, 5, 6, 5, 4}, {0x8, 2, 3, 4, 5, 4, 3},
      {0x9, 2, 3, 4, 5, 4, 3}, {0xA, 2, 3, 4, 5, 4, 3}, {0xB, 2, 3, 4, 5, 4, 3},
      {0xC, 0, 2, 3, 4, 3, 2}, {0xD, 0, 5, 6, 7, 6, 5}, {0xE, 2, 3, 4, 5, 4, 3},
      {0xF, 0, 4, 5, 6, 5, 4},
  };
  // Each entry fills one row of the map across its columns. For low nibble 6 that is 0xA6 = 2,
  // 0xB6 = 3, 0xC6 = 4, 0xD6 = 5, 0xE6 = 4 and 0xF6 = 3.
  for (const auto& k : kColumns) {
    // Zero means there is no immediate form. Writing it anyway would wipe out the 6 cycles already
    // set for BSR at 0xAD.
    if (k.immediate != 0) c[0xA0 | k.low] = k.immediate;
    c[0xB0 | k.low] = k.direct;
    c[0xC0 | k.low] = k.extended;
    c[0xD0 | k.low] = k.offset16;
    c[0xE0 | k.low] = k.offset8;
    c[0xF0 | k.low] = k.offset0;
  }
  constexpr uint8_t kInherentCycles[][2] = {
      {0x80, 9}, {0x81, 6}, {0x83, 10}, {0x8E, 2}, {0x8F, 2}, {0x97, 2}, {0x98, 2},
      {0x99, 2}, {0x9A, 2}, {0x9B, 2}, {0x9C, 2}, {0x9D, 2}, {0x9F, 2},
  };
  for (const auto& k : kInherentCycles) c[k[0]] = k[1];
  return c;
}

constexpr std::array<uint8_t, 256> kCycleTable = BuildCycles();

}  // namespace

// Rows count from 1, so that 0 is free to mean no match. Find tests for 0 before it asks for a
// pattern.
constexpr const FixedName& PatternOfRow(int row) { return kOperationTable[static_cast<std::size_t>(row - 1)].pattern; }

// Built from the sorted table, because the slots store its row numbers.
constexpr OperationHash kOperationHash = OperationHash::Build(kOperationRows, PatternOfRow);
static_assert(kOperationHash.built, "no displacement places every pattern: change the mixing constants");

// The hash must find what the binary search finds: every row, and for
// misses nothing (each row's pattern with its last character changed, and
// with a character added after the word).
constexpr bool HashAgreesWithBinarySearch() {
  for (int row = 1; row <= kOperationRows; ++row) {
    if (kOperationHash.Find(PatternOfRow(row), PatternOfRow) != row) return false;
    // In a three-letter word position 3 is the blank behind it. A changed pattern can still be a
    // real one, as NEGA with X at position 3 becomes NEGX, so the result is compared with the
    // binary search and not with 0.
    for (int at : {kNameChars - 1, 1, 3}) {
      for (char c : {'#', 'X', '^', ' ', 'Z'}) {
        FixedName probe = PatternOfRow(row);
        probe.text[at] = c;
        if (kOperationHash.Find(probe, PatternOfRow) != FindNameRow(probe, kOperationRows, PatternOfRow))
          return false;
      }
    }
  }
  return true;
}
static_assert(HashAgreesWithBinarySearch(), "the perfect hash and the binary search disagree");

// The row must lie between 1 and kOperationRows; a caller has to sort out the 0 of a failed lookup
// first.
const OperationEntry& OperationRow(int row) { return kOperationTable[row - 1]; }

// The whole pattern is compared, so it must be padded with blanks to full length and written in
// capitals like the table.
int LookupOperation(const FixedName& pattern) { return kOperationHash.Find(pattern, PatternOfRow); }


const std::array<uint8_t, 256>& CycleTable() { return kCycleTable; }

}  // namespace tarn
