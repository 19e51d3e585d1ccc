// Run, breakpoint, trace and cycle commands typed at a headless session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/disassembler.h"
#include "object_fixtures.h"
#include "session.h"

namespace zev {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing::Session;

// Each test gets a new session with a small counting loop in memory: A goes up by one per lap, so
// its value tells how many laps have run. The member text is declared after session because it is
// built from session.context.
class RunCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Start());
    session.machine.hooks.text = &text;
    // $200 LDA #0, $202 INCA, $203 BRA $202
    Type("MM 200 A6 00 4C 20 FD\nLISTOFF\nPC 200\n");
  }
  std::vector<std::string> Type(const std::string& lines) { return session.Execute(lines); }
  Machine& m() { return session.machine; }

  Session session;
  RegisterLineText text{session.context};
};

// The stop comes before the BRA at $203 runs, after LDA and one INCA, so A is 1. G must get past
// the breakpoint it stands on: BRA and INCA bring it back with A at 2. RUN 200 repeats the LDA, so
// A is 1 again.
TEST_F(RunCommandsTest, GoStopsAtABreakpointWithTheRegisterLine) {
  EXPECT_THAT(Type("BR 203\nGO\n"),
              ElementsAre("Preset breakpoint encountered. ",
                          StartsWith("PC=0203 A=01 X=XX SP=FF CCR=01000 IRQ=1 20FD   BRA 0202")));
  // G and RUN go on from there; GO with an address starts over.
  EXPECT_THAT(Type("G\n"), ElementsAre("Preset breakpoint encountered. ", StartsWith("PC=0203 A=02 ")));
  EXPECT_THAT(Type("RUN 200\n"), ElementsAre("Preset breakpoint encountered. ", StartsWith("PC=0203 A=01 ")));
}

TEST_F(RunCommandsTest, GoTilAndStepTilTakeAnAddress) {
  EXPECT_THAT(Type("LISTON\nGOTIL 203\n"), ElementsAre(StartsWith("PC=0203 A=01 ")));
  EXPECT_THAT(Type("GOTIL 203\n"), ElementsAre(StartsWith("PC=0203 A=01 ")));  // nothing runs
  EXPECT_THAT(Type("STEPTIL 203\n"), IsEmpty());
  // Only the BRA lies between $203 and $202, so A stays 1.
  EXPECT_THAT(Type("STEPTIL 202\n"), ElementsAre(StartsWith("PC=0202 A=01 ")));
  EXPECT_THAT(Type("STEPTIL\n"), IsEmpty());
  EXPECT_EQ(m().PC, 0x202);
}

// The cases build on each other. ST runs the LDA; 0, 8000 (-32768) and FFFF (-1) run nothing. T 3
// is INCA, BRA, INCA and ST 2 is BRA, INCA, which leaves A at 3.
TEST_F(RunCommandsTest, StepCountsAreSignedAndDefaultToOne) {
  struct Case {
    const char* line;
    std::uint16_t pc;
  };
  const Case cases[] = {{"ST\n", 0x202}, {"STEP 0\n", 0x202}, {"T 8000\n", 0x202},
                        {"ST FFFF\n", 0x202}, {"T 3\n", 0x203}, {"ST 2\n", 0x203}};
  for (const Case& c : cases) {
    Type(c.line);
    EXPECT_EQ(m().PC, c.pc) << c.line;
  }
  EXPECT_EQ(m().A, 3);
}

// The program does not touch X, which is still undefined, so BREAKX 0 must not fire. The stop
// comes with the third INCA.
TEST_F(RunCommandsTest, StepForStopsOnlyAtAHalt) {
  EXPECT_THAT(Type("BREAKX 0\nBREAKA 3\nSTEPFOR\n"),
              ElementsAre("Breakpoint on Accumulator encountered.", StartsWith("PC=0203 A=03 ")));
}

// The second BR 200 removes the first, and BREAKSP 1E0 keeps just the low byte, E0. Address 0 is
// listed by its name, PORTA.
TEST_F(RunCommandsTest, BrTogglesAndListsBreakpoints) {
  EXPECT_THAT(Type("BR\n"), ElementsAre("breaka = XX  breakx = XX  breaksp = XX  ", ""));
  Type("BR 210\nBR 0\nBR 3FF\nBR 200\nBR 200\nBREAKA 5\nBREAKSP 1E0\n");
  EXPECT_THAT(Type("BR\n"), ElementsAre("breaka = 05 breakx = XX  breaksp = E0 ", "PORTA 0210 03FF "));
  // Above $3FF BR only lists.
  EXPECT_THAT(Type("BR 400\n"), ElementsAre(StartsWith("breaka = 05 "), "PORTA 0210 03FF "));
  EXPECT_FALSE(m().Breakpoints.BreakpointAt(0x400));
  EXPECT_EQ(m().Breakpoints.Entry(0x210).marker, 'c');
  EXPECT_EQ(m().Breakpoints.Entry(0x210).line, 0);

  // BREAKA without a value clears that one breakpoint; NOBR must then clear the stack pointer
  // breakpoint along with the addresses.
  Type("BREAKA\nNOBR\n");
  EXPECT_THAT(Type("BR\n"), ElementsAre("breaka = XX  breakx = XX  breaksp = XX  ", ""));
}

TEST_F(RunCommandsTest, BreakpointsRememberTheirSourceLineAndShowNames) {
  session.folder.WriteFile("prog.map", testing::ProgramMap());
  Type("LOADMAP " + (session.folder.path() / "prog").string() + "\n");
  Type("BR 202\nBR 201\nBR 204\nBR 200\n");
  const BreakpointTable& table = m().Breakpoints;
  EXPECT_EQ(table.Entry(0x202).marker, 1);  // module 1, line 3
  EXPECT_EQ(table.Entry(0x202).line, 3);
  EXPECT_EQ(table.Entry(0x201).marker, 'c');
  EXPECT_EQ(table.Entry(0x201).line, 0);
  EXPECT_THAT(Type("BR\n"), ElementsAre(StartsWith("breaka = "), "START 0201 0202 LOOP "));
}

TEST_F(RunCommandsTest, RegisterBreakpointFiresOnceThenShowsDisarmed) {
  EXPECT_THAT(Type("BREAKA 5\nBR 202\nGO\n"),
              ElementsAre("Preset breakpoint encountered. ", StartsWith("PC=0202 A=00 ")));
  Type("NOBR\nBREAKA 5\nBR 203\n");
  std::vector<std::string> stops;
  // Each GO adds one to A, so the fifth brings it to 5. The BRA that follows leaves A at 5, where
  // a breakpoint still armed would fire a second time.
  for (int run = 0; run < 7; ++run) {
    for (const std::string& line : Type("GO\n")) {
      if (line.rfind("PC=", 0) != 0) stops.push_back(line);
    }
  }
  EXPECT_EQ(std::count(stops.begin(), stops.end(), "Breakpoint on Accumulator encountered."), 1);
  EXPECT_THAT(Type("BR\n"), ElementsAre("breaka = XX  breakx = XX  breaksp = XX  ", "0203 "));
}

// A breakpoint on a RAM address works as a write watch. The STA completes first, so PC is already
// at $214 and the cell holds 7.
TEST_F(RunCommandsTest, WriteWatchStopsAfterTheWrite) {
  // $210 LDA #7, $212 STA $E0, $214 NOP
  Type("MM 210 A6 07 B7 E0 9D\nBR E0\n");
  EXPECT_THAT(Type("GO 210\n"), ElementsAre("At location 00E0 - MEMORY write watch encountered.",
                                            StartsWith("PC=0214 A=07 ")));
  EXPECT_EQ(m().memory.cells[0xE0], 7);
}

// Switching off keeps the recorded words readable; switching on again empties them and resets the
// index. TRACE typed during a full trace turns both flags off.
TEST_F(RunCommandsTest, TraceSwitchesClearTheRing) {
  EXPECT_THAT(Type("TRACE\n"), ElementsAre("Trace is on"));
  Type("ST 5\n");
  EXPECT_THAT(Type("TRACE\n"), ElementsAre("Trace is off"));
  EXPECT_EQ(m().Trace.Word(0), 0x200);  // kept while off
  EXPECT_THAT(Type("TRACE\n"), ElementsAre("Trace is on"));
  EXPECT_EQ(m().Trace.Word(0), TraceBuffer::kEmpty);
  EXPECT_EQ(m().Trace.Index(), 0);

  EXPECT_THAT(Type("FULLTRACE\n"), ElementsAre("Full Trace is on"));
  EXPECT_TRUE(m().Trace.on && m().Trace.full);
  EXPECT_THAT(Type("TRACE\n"), ElementsAre("Trace is off"));
  EXPECT_FALSE(m().Trace.on || m().Trace.full);
  EXPECT_THAT(Type("TRACEFULL\nTRACEFULL\n"), ElementsAre("Full Trace is on", "Full Trace is off"));
  EXPECT_FALSE(m().Trace.on || m().Trace.full);
}

// Each step stores four words: the instruction's address, then A, X and SP as they are afterwards.
// 260 x 4 = 1040 words in a ring of 1024 leave the index at 16, so the newest group starts at 12.
// Steps 1 to 4 are overwritten, and the index points at step 5, the oldest.
TEST_F(RunCommandsTest, FullTraceKeepsTheLast256Groups) {
  Type("TRACEFULL\nST 104\n");  // 260 steps: LDA, then INCA/BRA pairs
  const TraceBuffer& trace = m().Trace;
  EXPECT_EQ(trace.Index(), (260 * 4) % 1024);
  // The newest group: the 260th step, the 130th INCA, at $202.
  const std::uint16_t newest = static_cast<std::uint16_t>(trace.Index() - 4);
  EXPECT_EQ(trace.Word(newest), 0x202);
  EXPECT_EQ(trace.Word(newest + 1), 130);
  EXPECT_EQ(trace.Word(newest + 2), kCellXX);
  EXPECT_EQ(trace.Word(newest + 3), 0xFF);
  // The oldest group still held is step 5, a BRA at $203 after two INCAs.
  EXPECT_EQ(trace.Word(trace.Index()), 0x203);
  EXPECT_EQ(trace.Word(trace.Index() + 1), 2);
}

// The argument is hexadecimal and sign-extended from 16 bits, so 8000 becomes $FFFF8000. CY 0
// clears that value before the steps are counted.
TEST_F(RunCommandsTest, CyclesShowInHexAndSignedDecimal) {
  EXPECT_THAT(Type("CY 1000\nCY\n"), ElementsAre("Cycles : $00001000   !4096"));
  EXPECT_THAT(Type("CYCLES 8000\nCYCLES\n"), ElementsAre("Cycles : $FFFF8000   !-32768"));
  Type("CY 0\nST 2\n");  // LDA # 2 cycles, INCA 3
  EXPECT_THAT(Type("CY\n"), ElementsAre("Cycles : $00000005   !5"));
}

}  // namespace
}  // namespace zev
