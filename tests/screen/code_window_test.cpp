// The CODE window: the PC line and the lines after it follow the PC, the
// instruction just executed stays on row 2, breakpoints are marked.
#include "screen_fixture.h"

namespace zev::testing {
namespace {

// Types debugger commands and reads the resulting text and colours back from the window's cells.
// Most tests start from a four-instruction program at $200, and rows are checked against the PC:
// row 3 is the next instruction and row 2 the one just executed.
class CodeWindow : public ScreenFixture {
 public:
  // LDA #$42; INCA; NOP; BRA * at $200, reset vector $200.
  void StartWithProgram() {
    Start();
    // The instructions start at $200, $202, $203 and $204. RESET comes last because it loads the
    // PC from the vector written just before it.
    Type({"MM 200 A6 42 4C 9D 20 FE", "MM 3FE 02 00", "RESET"});
  }
  // Columns in the returned text count from the window's left edge; the marker such as ;PC starts
  // at 41.
  std::string Line(int row) const { return Text(row, kCodeCol, kCodeWidth); }
};

TEST_F(CodeWindow, UndefinedPcShowsTheBlinkingResetMessage) {
  Start();
  EXPECT_EQ(Text(4, 42, 28), "RESET Vector not initialized");
  // Bit 7 of the attribute is the blink bit.
  EXPECT_EQ(AttrAt(4, 42), Slot(ColourSlot::kCode) | 0x80);
  EXPECT_EQ(Line(3), std::string(kCodeWidth, ' '));
}

TEST_F(CodeWindow, PcLineOnRowThreeThenTheFollowingInstructions) {
  StartWithProgram();
  EXPECT_EQ(Line(3).substr(0, 4), "0200");
  EXPECT_NE(Line(3).find("LDA"), std::string::npos);
  EXPECT_EQ(Line(3).substr(41, 4), ";PC ");
  EXPECT_EQ(AttrAt(3, kCodeCol), Slot(ColourSlot::kHighlight));
  EXPECT_EQ(Line(4).substr(0, 4), "0202");
  EXPECT_EQ(Line(5).substr(0, 4), "0203");
  EXPECT_EQ(Line(6).substr(0, 4), "0204");
  EXPECT_EQ(AttrAt(4, kCodeCol), Slot(ColourSlot::kCode));
}

TEST_F(CodeWindow, StepKeepsTheExecutedLineOnRowTwo) {
  StartWithProgram();
  // Only the text before the marker is kept, since the marker changes from ;PC to ;tr when the
  // line moves up.
  const std::string pcLine = Line(3).substr(0, 41);
  Type({"ST"});
  EXPECT_EQ(Line(2), pcLine + ";tr ");
  EXPECT_EQ(Line(3).substr(0, 4), "0202");
  EXPECT_EQ(Line(3).substr(41, 3), ";PC");
}

TEST_F(CodeWindow, BreakpointsAreMarkedExceptOnThePcLine) {
  StartWithProgram();
  Type({"BR 203", "BR 200"});
  EXPECT_EQ(Line(5).substr(41, 3), ";BR");
  EXPECT_EQ(Line(3).substr(41, 3), ";PC");
  Type({"BR 203"});  // toggled off
  EXPECT_EQ(Line(5).substr(41, 3), "   ");
}

// The stop comes before the instruction at $204 runs. The accumulator is $42 plus one from INCA,
// and the cycles are those of LDA, INCA and NOP only.
TEST_F(CodeWindow, GoStopsAtABreakpointAndShowsWhereItStopped) {
  StartWithProgram();
  Type({"BR 204", "GO"});
  EXPECT_EQ(Text(5, 5, 4), "0204");
  EXPECT_EQ(Line(3).substr(0, 4), "0204");
  EXPECT_EQ(Text(2, 7, 2), "43");
  EXPECT_EQ(Text(8, 5, 4), "0007");  // 2 + 3 + 2 cycles
}

TEST_F(CodeWindow, FreeRunBlanksTheFieldsItCannotKeepCurrent) {
  StartWithProgram();
  Windows().BlankForFreeRun();
  EXPECT_EQ(Text(2, 7, 2), "--");
  EXPECT_EQ(Text(5, 5, 4), "----");
  EXPECT_EQ(Text(8, 5, 4), "----");
  EXPECT_EQ(Text(2, 17, 2), "--");
  EXPECT_EQ(Text(14, 10, 5), "-- --");
  EXPECT_EQ(Text(12, 15, 5), "-----");
  EXPECT_EQ(Text(6, 21, 2), "  ");
  EXPECT_EQ(Line(3), std::string(kCodeWidth, ' '));
  Windows().RefreshAll();
  // Nothing ran in between, so the refresh brings back the same PC.
  EXPECT_EQ(Text(5, 5, 4), "0200");
}

TEST_F(CodeWindow, TraceIndicatorFollowsTheTraceCommands) {
  StartWithProgram();
  EXPECT_EQ(Text(11, 2, 10), "TRACE off ");
  Type({"TRACE"});
  EXPECT_EQ(Text(11, 2, 10), "TRACE on  ");
  Type({"TRACEFULL"});
  EXPECT_EQ(Text(11, 2, 10), "TRACE full");
  Type({"BW"});  // a full redraw shows the trace as it is
  EXPECT_EQ(Text(11, 2, 10), "TRACE full");
  // From full, TRACE switches tracing off and does not fall back to normal tracing.
  Type({"TRACE"});
  EXPECT_EQ(Text(11, 2, 10), "TRACE off ");
}

}  // namespace
}  // namespace zev::testing
