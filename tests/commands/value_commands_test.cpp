// Register, flag, I/O register, port input, memory, fill, EVAL and WHEREIS
// commands, typed at a headless session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "session.h"
#include "simcore/machine.h"

namespace zev {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing::Session;

constexpr const char* kNotBothZAndN = "Can not set both Z and N to 1.";
// The trailing space is part of the printed line, and the tests compare whole lines.
constexpr const char* kUuWrite = "Attempt to write to unimplemented (UU) memory. ";

// Gives each test a started session of its own. LISTOFF silences the register line, so Type
// returns just what the commands themselves print. State carries over from one Type call to the
// next within a test, and several tests rely on that.
class ValueCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Start());
    session.Execute("LISTOFF\n");
  }
  std::vector<std::string> Type(const std::string& lines) { return session.Execute(lines); }
  CellValue Cell(uint16_t address) const { return session.machine.memory.cells[address]; }

  Session session;
};

// 3FF is the last address, so 400 is the first refused value. A refusal must leave the old PC
// untouched.
TEST_F(ValueCommandsTest, PcAcceptsOnlyMemoryAddresses) {
  EXPECT_THAT(Type("PC 3FF\n"), IsEmpty());
  EXPECT_EQ(session.machine.PC, 0x3FF);
  EXPECT_THAT(Type("PC 400\n"), ElementsAre("PC value specified is out of legal address range."));
  EXPECT_EQ(session.machine.PC, 0x3FF);
}

// The allowed range is E0 to FF. 1E0 is refused although its low byte would fit, so the check
// applies to the whole value and not to a masked one.
TEST_F(ValueCommandsTest, StackPointerStaysInRam) {
  EXPECT_THAT(Type("SP DF\n"),
              ElementsAre("Attempt to set stack pointer out of allowed range."));
  EXPECT_EQ(session.machine.SP, 0xFF);
  EXPECT_THAT(Type("SP E0\n"), IsEmpty());
  EXPECT_EQ(session.machine.SP, 0xE0);
  EXPECT_THAT(Type("SP 1E0\n"), ElementsAre("Attempt to set stack pointer out of allowed range."));
}

TEST_F(ValueCommandsTest, AccumulatorAndIndexTakeTheLowByte) {
  EXPECT_THAT(Type("A 1FF\nxreg 12\n"), IsEmpty());
  EXPECT_EQ(session.machine.A, 0xFF);
  EXPECT_EQ(session.machine.X, 0x12);
  Type("ACC 5\nX 100\n");
  EXPECT_EQ(session.machine.A, 5);
  EXPECT_EQ(session.machine.X, 0);
}

// Only bit 0 counts: H 3 sets the flag and I 2 clears it. Z and N can't both be 1, so the second
// one is refused until the first has been cleared.
TEST_F(ValueCommandsTest, FlagCommandsTakeBitZero) {
  Machine& m = session.machine;
  Type("H 3\nC 1\nI 2\nN 1\n");
  EXPECT_EQ(m.H, 1);
  EXPECT_EQ(m.C, 1);
  EXPECT_EQ(m.I, 0);
  EXPECT_EQ(m.N, 1);
  EXPECT_THAT(Type("Z 1\n"), ElementsAre(kNotBothZAndN));
  EXPECT_EQ(m.Z, 0);
  Type("N 0\nZ 1\n");
  EXPECT_EQ(m.Z, 1);
  EXPECT_THAT(Type("N 1\n"), ElementsAre(kNotBothZAndN));
  EXPECT_EQ(m.N, 0);
  EXPECT_THAT(Type("N 2\n"), IsEmpty());  // bit 0 is 0: allowed
}

// A CCR line with the flags expected after it. For a refused line these are the flags set up
// beforehand, since nothing may change.
struct CcrCase {
  const char* line;
  bool refused;
  uint8_t h, i, n, z, c;
};

class CcrTest : public ValueCommandsTest, public ::testing::WithParamInterface<CcrCase> {};

// The value's bits 4 to 0 are H, I, N, Z and C. 1B is 11011, which sets all but N. 6 is 00110, N
// and Z together, and is refused. E0 has only higher bits, which are ignored, so every flag is
// cleared.
TEST_P(CcrTest, SetsAllFiveFlagsUnlessZAndNTogether) {
  const CcrCase& c = GetParam();
  Machine& m = session.machine;
  m.H = 1, m.I = 1, m.N = 0, m.Z = 0, m.C = 1;
  const auto out = Type(std::string(c.line) + "\n");
  if (c.refused) {
    EXPECT_THAT(out, ElementsAre(kNotBothZAndN));
  } else {
    EXPECT_THAT(out, IsEmpty());
  }
  EXPECT_EQ((std::array<int, 5>{m.H, m.I, m.N, m.Z, m.C}),
            (std::array<int, 5>{c.h, c.i, c.n, c.z, c.c}))
      << c.line;
}

INSTANTIATE_TEST_SUITE_P(Values, CcrTest,
                         ::testing::Values(CcrCase{"CCR 5", false, 0, 0, 1, 0, 1},
                                           CcrCase{"CCR 6", true, 1, 1, 0, 0, 1},
                                           CcrCase{"CCR 1F", true, 1, 1, 0, 0, 1},
                                           CcrCase{"CCR 1B", false, 1, 1, 0, 1, 1},
                                           CcrCase{"CCR E0", false, 0, 0, 0, 0, 0},
                                           CcrCase{"CCR 12", false, 1, 0, 0, 1, 0}));

// The value 101 shows that only the low byte is stored. The mask limits the comparison to the
// byte, as a cell is wider and can also hold marks such as XX.
TEST_F(ValueCommandsTest, RegisterCommandsWriteTheirAddresses) {
  const std::map<std::string, uint16_t> registers = {
      {"PORTA", 0x00}, {"PRTB", 0x01}, {"DDRA", 0x04}, {"DDRB", 0x05},
      {"PDRA", 0x10},  {"PDRB", 0x11}, {"MOR", 0x17},  {"EPCR", 0x18}, {"TIMER", 0x09}};
  for (const auto& [name, address] : registers) {
    Type(name + " 101\n");
    EXPECT_EQ(Cell(address) & 0xFF, 0x01) << name;
  }
}

// Port B has two inputs, so 7 is cut to 3, while port A keeps all eight bits of FF. Setting one
// port shows both and leaves the other alone.
TEST_F(ValueCommandsTest, PortInputsAreMaskedAndShown) {
  EXPECT_THAT(Type("INPUTA 1FF\n"), ElementsAre("Port A - FF  Port B - 00"));
  EXPECT_THAT(Type("INPUTB 7\n"), ElementsAre("Port A - FF  Port B - 03"));
  EXPECT_THAT(Type("INPUTS\n"), ElementsAre("Port A - FF  Port B - 03"));
  EXPECT_EQ(session.machine.INPUTA, 0xFF);
  EXPECT_EQ(session.machine.INPUTB, 3);
}

// The flag is set directly, so no pod is needed. The refused commands must leave the pins as
// start-up set them, with IRQ high.
TEST_F(ValueCommandsTest, PinCommandsRefuseWhileThePodIsAttached) {
  session.machine.PodAttached = true;
  EXPECT_THAT(Type("INPUTA 5\nIRQ 0\nINPUTB 1\n"),
              ElementsAre("Command invalid with POD attached", "Command invalid with POD attached",
                          "Command invalid with POD attached"));
  EXPECT_EQ(session.machine.INPUTA, 0);
  EXPECT_EQ(session.machine.IrqPin, 1);
}

TEST_F(ValueCommandsTest, IrqSetsThePinLevel) {
  Type("INT 2\n");
  EXPECT_EQ(session.machine.IrqPin, 0);
  Type("IRQ 3\n");
  EXPECT_EQ(session.machine.IrqPin, 1);
}

// ZZ ends the list, so the 34 after it is not stored and 201 stays undefined. A larger value such
// as 1234 is stored as its low byte, 34.
TEST_F(ValueCommandsTest, MemoryModifyWithBytesStopsAtTheFirstNonValue) {
  EXPECT_THAT(Type("MM 200 12 ZZ 34\n"), IsEmpty());
  EXPECT_EQ(Cell(0x200), 0x12);
  EXPECT_EQ(Cell(0x201), kCellXX);
  Type("MEM 200 1234\n");
  EXPECT_EQ(Cell(0x200), 0x34);
  Type("MM 3FE 1,2,3\n");  // nothing past $3FF
  EXPECT_EQ(Cell(0x3FE), 1);
  EXPECT_EQ(Cell(0x3FF), 2);
  EXPECT_THAT(Type("MM 50 1\n"), ElementsAre(kUuWrite));
  EXPECT_EQ(Cell(0x50), kCellUU);
  EXPECT_THAT(Type("MM ZZ 1\nMM\n"), IsEmpty());
}

// The empty line moves from 210 to 211 without storing. "5 6" then fills 211 and 212, so the next
// prompt is for 213. After "end" the EVAL line is a command again.
TEST_F(ValueCommandsTest, InteractiveModifyTakesTheFollowingLines) {
  // An empty line skips a cell; a non-value ends the mode.
  EXPECT_THAT(Type("MM 210\n\n5 6\nend\nEVAL 1\n"),
              ElementsAre("0210 = XX ", "0211 = XX ", "0213 = XX ",
                          "0001H 1T 000001O 0000000000000001Q"));
  EXPECT_EQ(Cell(0x210), kCellXX);
  EXPECT_EQ(Cell(0x211), 5);
  EXPECT_EQ(Cell(0x212), 6);
}

// Once 3FF is filled there is no cell left to ask for, so the mode ends without a prompt and EVAL
// runs as a command. Skipping 3FF with an empty line ends it too, and the cell keeps its 02.
TEST_F(ValueCommandsTest, InteractiveModifyEndsAtTheLastAddress) {
  EXPECT_THAT(Type("MM 3FE\n1 2\nEVAL 1\n"),
              ElementsAre("03FE = XX ", "0001H 1T 000001O 0000000000000001Q"));
  EXPECT_EQ(Cell(0x3FE), 1);
  EXPECT_EQ(Cell(0x3FF), 2);
  EXPECT_THAT(Type("MM 3FF\n\n"), ElementsAre("03FF = 02 "));
}

// When the lines run out, the prompt for 201 has already been printed. The mode must not outlive
// the input: the next Type call is read as commands.
TEST_F(ValueCommandsTest, InteractiveModifyEndsWithTheInput) {
  EXPECT_THAT(Type("MM 200\n7\n"), ElementsAre("0200 = XX ", "0201 = XX "));
  EXPECT_EQ(Cell(0x200), 7);
  // The open cell prompt is ended before the closing register line.
  EXPECT_THAT(Type("LISTON\nMM 200\n"), ElementsAre("0200 = 07 ", StartsWith("PC=XXXX ")));
}

// Both ends of the range are filled: 20F changes and 210 does not. With the end below the start,
// or the byte missing, nothing is stored. A fill from 1FF reports the unimplemented cell and still
// goes on to 200.
TEST_F(ValueCommandsTest, FillStoresEveryCellOfTheRange) {
  Type("FILL 200 20F AA\n");
  for (uint16_t a = 0x200; a <= 0x20F; ++a) EXPECT_EQ(Cell(a), 0xAA) << a;
  EXPECT_EQ(Cell(0x210), kCellXX);
  Type("BF 3F8 3FF 1FF\n");  // vectors too, low byte only
  EXPECT_EQ(Cell(0x3F8), 0xFF);
  EXPECT_EQ(Cell(0x3FF), 0xFF);
  Type("BLOCKFILL 220 21F 1\nFILL 220 221\n");  // end below start; byte missing
  EXPECT_EQ(Cell(0x220), kCellXX);
  EXPECT_THAT(Type("FILL 1FF 200 0\n"), ElementsAre(kUuWrite));
  EXPECT_EQ(Cell(0x200), 0);
}

struct EvalCase {
  const char* line;
  const char* output;
};

class EvalTest : public ValueCommandsTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(EvalTest, PrintsTheResultInFourBases) {
  EXPECT_THAT(Type(std::string(GetParam().line) + "\n"), ElementsAre(GetParam().output));
}

// Plain numbers are hexadecimal, T marks decimal and Q binary, so 100T + 1Q is 101, or 65H.
// Results keep 16 bits: 8000 * 2 is 10000H and wraps to 0. Only the T column is signed, which
// turns FFFF into -1. An unknown operator returns the first operand.
INSTANTIATE_TEST_SUITE_P(
    Lines, EvalTest,
    ::testing::Values(EvalCase{"EVAL 10 + 20", "0030H 48T 000060O 0000000000110000Q"},
                      EvalCase{"EVAL FFFF", "FFFFH -1T 177777O 1111111111111111Q"},
                      EvalCase{"EVAL 10 - 20", "FFF0H -16T 177760O 1111111111110000Q"},
                      EvalCase{"EVAL 10 * 3", "0030H 48T 000060O 0000000000110000Q"},
                      EvalCase{"EVAL 8000 * 2", "0000H 0T 000000O 0000000000000000Q"},
                      EvalCase{"EVAL 10 / 3", "0005H 5T 000005O 0000000000000101Q"},
                      // b is signed: 16 / -1.
                      EvalCase{"EVAL 10 / FFFF", "FFF0H -16T 177760O 1111111111110000Q"},
                      EvalCase{"EVAL 100T + 1Q", "0065H 101T 000145O 0000000001100101Q"},
                      EvalCase{"EVAL 10 ? 5", "0010H 16T 000020O 0000000000010000Q"},
                      EvalCase{"EVAL 10 ++ 5", "0010H 16T 000020O 0000000000010000Q"},
                      EvalCase{"EVAL 10 / 0", "Division by zero."}));

TEST_F(ValueCommandsTest, SymbolsStandForValues) {
  struct Symbols : SymbolLookup {
    // The transparent comparator std::less<> lets find take the string_view without building a
    // string. BEEF is given the value 12 so that a number and a symbol compete for the same word.
    std::map<std::string, uint16_t, std::less<>> values{{"LOOP", 0x234}, {"COUNT", 7}, {"BEEF", 0x12}};
    std::optional<uint16_t> ValueOf(std::string_view name) const override {
      const auto it = values.find(name);
      return it == values.end() ? std::nullopt : std::optional<uint16_t>(it->second);
    }
    std::optional<std::string> NameOf(uint16_t) const override { return std::nullopt; }
  } symbols;
  // The context holds a pointer to this local object, so no command may run once the test body has
  // ended.
  session.context.symbols = &symbols;
  // A number wins over a symbol spelt with hex digits.
  EXPECT_THAT(Type("MM LOOP count beef\nEVAL LOOP + count\nPC loop\nPC nowhere\n"),
              ElementsAre("023BH 571T 001073O 0000001000111011Q"));
  EXPECT_EQ(Cell(0x234), 7);
  // BEEF was read as the number, whose low byte is EF; the symbol would have stored 12. LOOP +
  // COUNT is 234 + 7 = 23B. The unknown name in the last command leaves PC at LOOP.
  EXPECT_EQ(Cell(0x235), 0xEF);
  EXPECT_EQ(session.machine.PC, 0x234);
}

// 4234 lies beyond memory and is shown as 0234, so it finds the same symbol. An address without a
// symbol is printed as its own name. The pattern allows for blanks after LOOP.
TEST_F(ValueCommandsTest, WhereIsShowsTheSymbolOfAnAddress) {
  const auto loop = ::testing::MatchesRegex("0234 = LOOP *");
  EXPECT_THAT(Type("SYMBOL LOOP 234\nWHEREIS 234\nWHEREIS loop\nWHEREIS 4234\nWHEREIS 300\n"),
              ElementsAre(loop, loop, loop, "0300 = 0300"));
}

// The start is rounded down to a multiple of 16, so 123 gives 120. 7FF lies beyond memory and
// gives 3F0, the last row.
TEST_F(ValueCommandsTest, MemoryWindowStartsOnSixteenByteRows) {
  Type("MD 123\n");
  EXPECT_EQ(session.machine.MemoryWindowStart, 0x120);
  Type("SHOW 7FF\n");
  EXPECT_EQ(session.machine.MemoryWindowStart, 0x3F0);
}

// REG prints the line even while the listing is off. With the listing on, two commands typed
// together give a single line, which already shows the new PC.
TEST_F(ValueCommandsTest, ListingSwitchControlsTheRegisterLine) {
  EXPECT_THAT(Type("A 5\n"), IsEmpty());
  EXPECT_THAT(Type("REG\n"), ElementsAre(StartsWith("PC=XXXX A=05 X=XX SP=FF CCR=")));
  EXPECT_THAT(Type("LISTON\nPC 200\n"), ElementsAre(StartsWith("PC=0200 A=05 ")));
}

}  // namespace
}  // namespace zev
