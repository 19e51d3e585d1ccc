// Directives through the driver: bytes and addresses, symbol values,
// listing calls and the memory-map borders of the 68HC705K1.

#include <gtest/gtest.h>

#include <string>

#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using Placed = std::vector<std::pair<uint16_t, uint8_t>>;

// A missing name is recorded as a failure without stopping the test, and 0 is returned so that the
// caller's comparison can still run.
uint16_t Symbol(const AsmRun& run, const std::string& name) {
  for (const auto& [symbol, value] : run.outputs.listing.symbols)
    if (symbol == name) return value;
  ADD_FAILURE() << name << " not in the symbol table";
  return 0;
}

struct DataCase {
  const char* source;
  Bytes bytes;
};

class DataDirective : public ::testing::TestWithParam<DataCase> {};

// The status is asserted first, so a failed assembly shows its message instead of a confusing
// difference in bytes.
TEST_P(DataDirective, Emits) {
  AsmRun run;
  const auto& result = run.Assemble(GetParam().source);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), GetParam().bytes);
}

// Numbers without a prefix are in base 16 unless BASE changes it. In the FWD case the DB takes
// $0200 to $0202 and the DW $0203 to $0204, so FWD is $0205: DB keeps its low byte 05, DW gives 02
// 05. A string in DW is filled up to a whole word, so 'ABC' ends with a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Data, DataDirective,
    ::testing::Values(
        DataCase{" DB 1,'AB',$FF", {0x01, 0x41, 0x42, 0xFF}},
        DataCase{" FCB $1234", {0x34}},
        DataCase{" DW $1234,'ABC',5", {0x12, 0x34, 0x41, 0x42, 0x43, 0x00, 0x00, 0x05}},
        DataCase{" FDB 'AB'", {0x41, 0x42}},
        DataCase{" DB 1,2,3,4,5,6,7,8,9,$A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        DataCase{" DW 1,2,3,4,5,6,7,8", {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}},
        // Forward references are sized as one byte or word in pass 1; a
        // later string still counts its characters.
        DataCase{" DB FWD,'XY'\n DW FWD\nFWD LDA FWD", {0x05, 0x58, 0x59, 0x02, 0x05, 0xC6, 0x02, 0x05}},
        DataCase{" BASE !10\n DB 10,$10,10H", {10, 16, 16}},
        DataCase{" BASE %10\n DB 11,$11", {3, 0x11}},
        // Every pass starts in base 16 again.
        DataCase{" DB 10\n BASE !10", {0x10}},
        DataCase{" DB ''", {0x00}}));

TEST(DriverDirectives, OrgAndDsPlaceBytesAndCutRecords) {
  AsmRun run;
  // Three NOPs fill $0200 to $0202. After ORG one NOP goes to $0300, DS 3 reserves $0301 to $0303,
  // RMB 2 reserves $0304 and $0305, and the last NOP lands on $0306.
  const auto& result = run.Assemble(
      " NOP\n NOP\n NOP\nHERE ORG $0300\n NOP\n DS 3\nAFTER RMB 2\n NOP\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.outputs.object.bytes,
            (Placed{{0x200, 0x9D}, {0x201, 0x9D}, {0x202, 0x9D}, {0x300, 0x9D}, {0x306, 0x9D}}));
  // Reserved space puts out no bytes, so the next byte has to open a new record: DS and RMB
  // together give a single cut, at $0306.
  EXPECT_EQ(run.outputs.object.recordStarts, (std::vector<uint16_t>{0x200, 0x300, 0x306}));
  EXPECT_EQ(Symbol(run, "HERE"), 0x0203);  // labels take the counter before the line's action
  EXPECT_EQ(Symbol(run, "AFTER"), 0x0304);
  EXPECT_TRUE(run.outputs.object.finished);
}

TEST(DriverDirectives, EquAndRamAllocation) {
  AsmRun run;
  // RAM is handed out upwards from $E0: A takes two bytes, so B is $E2. RAMSTART moves the next
  // address to $C0 for C, and D gets $C1, which RAMEND still allows because its address is
  // included. EQU and RAMLOC leave the program counter alone, so only LDA puts out bytes.
  const auto& result = run.Assemble(
      "FIVE EQU 5\nHERE EQU *\nA RAMLOC 2\nB RAMLOC\n RAMSTART $C0\nC RAMLOC 1\n"
      " RAMEND $C1\nD RAMLOC\n LDA #FIVE\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(Symbol(run, "FIVE"), 5);
  EXPECT_EQ(Symbol(run, "HERE"), 0x0200);
  EXPECT_EQ(Symbol(run, "A"), 0xE0);
  EXPECT_EQ(Symbol(run, "B"), 0xE2);
  EXPECT_EQ(Symbol(run, "C"), 0xC0);
  EXPECT_EQ(Symbol(run, "D"), 0xC1);
  EXPECT_EQ(run.Bytes(), (Bytes{0xA6, 0x05}));
}

// With no label on the line, the value must not end up in the symbol defined last: FIRST has to
// stay $0200, not become $55 or a RAM address.
TEST(DriverDirectives, EquWithoutLabelChangesNoEarlierSymbol) {
  AsmRun run;
  ASSERT_EQ(run.Assemble("FIRST NOP\n EQU $55\n RAMLOC 4\n").status, 0) << run.result.message;
  EXPECT_EQ(Symbol(run, "FIRST"), 0x0200);
}

// PORTB can be used in an expression, and MID takes its value 1, but the name itself must not be
// listed. The labels are defined in another order than the expected one, so the sorting is tested
// too.
TEST(DriverDirectives, SymbolTableIsAscendingWithoutRegisterNames) {
  AsmRun run;
  ASSERT_EQ(run.Assemble("ZETA NOP\nALPHA NOP\nMID EQU PORTB\n").status, 0);
  EXPECT_EQ(run.outputs.listing.symbols,
            (std::vector<std::pair<std::string, uint16_t>>{{"ALPHA", 0x201}, {"MID", 1}, {"ZETA", 0x200}}));
}

// The NOP after END must still be encoded, which gives the second $9D.
TEST(DriverDirectives, EndDoesNotStopTheAssembly) {
  AsmRun run;
  ASSERT_EQ(run.Assemble(" NOP\n END\n NOP\n").status, 0);
  EXPECT_EQ(run.Bytes(), (Bytes{0x9D, 0x9D}));
}

TEST(DriverDirectives, ListingCallsFollowTheSource) {
  AsmRun run;
  run.Assemble(
      " HEADER 'Title'\n SUBHEADER 'Sub'\n NOLIST\n NOP\n LIST\n CYCLE_ADDER_ON\n LDA #1\n"
      " CYCLE_ADDER_OFF\n PAGE\n PAGELENGTH !30\n* comment\n");
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  const auto& events = run.outputs.listing.events;
  // A directive acts before its own line is listed. That is why NOLIST does not appear while LIST
  // does, and why "new page" comes before the PAGE line. The NOP between NOLIST and LIST leaves no
  // event.
  const std::vector<std::string> expected = {
      "heading", "code  HEADER 'Title'", "code  SUBHEADER 'Sub'", "list off", "list on",
      "code  LIST", "adder on", "code  CYCLE_ADDER_ON", "code  LDA #1", "adder off",
      "code  CYCLE_ADDER_OFF", "new page", "code  PAGE", "code  PAGELENGTH !30",
      "plain * comment"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(run.outputs.listing.header, "Title");
  EXPECT_EQ(run.outputs.listing.subheader, "Sub");
  EXPECT_EQ(run.outputs.listing.pageLength, 30);
  // Asserted because the checks below index this list. Its eight entries are the "code" events
  // above, without the comment: index 4 is LDA #1 and index 1 is SUBHEADER.
  ASSERT_EQ(run.outputs.listing.code.size(), 8u);
  EXPECT_EQ(run.outputs.listing.code[4].bytes, (Bytes{0xA6, 0x01}));
  EXPECT_TRUE(run.outputs.listing.code[4].isInstruction);
  EXPECT_FALSE(run.outputs.listing.code[1].isInstruction);
}

struct ErrorCase {
  const char* source;
  int line;
  const char* message;
};

class DirectiveFails : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DirectiveFails, WithMessage) {
  AsmRun run;
  const auto& result = run.Assemble(GetParam().source);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.inMainSource);
  EXPECT_EQ(result.line, GetParam().line);
  EXPECT_EQ(result.message, GetParam().message);
}

// ORG, EQU, DS, RAMLOC and RAMSTART need their value at once, so a label defined on the next line
// is already an error. DB accepts forward references and fails only for a label that is defined
// nowhere, with another message. A duplicate label is reported at its second definition.
INSTANTIATE_TEST_SUITE_P(
    Errors, DirectiveFails,
    ::testing::Values(
        ErrorCase{" ORG FWD\nFWD NOP", 1, "error  parameter value unknown."},
        ErrorCase{"X EQU FWD\nFWD NOP", 1, "error  parameter value unknown."},
        ErrorCase{" DS FWD\nFWD NOP", 1, "error  parameter value unknown."},
        ErrorCase{" RAMLOC FWD\nFWD NOP", 1, "error  parameter value unknown."},
        ErrorCase{" RAMSTART FWD\nFWD NOP", 1, "error  parameter value unknown."},
        ErrorCase{" NOP\n DB NOWHERE", 2, "error  unknown label."},
        ErrorCase{" BASE 3", 1, "error  parameter must be 2,8,10, or 16 (base 10)."},
        ErrorCase{" BASE NOWHERE", 1, "error  unknown label."},
        ErrorCase{" BASE 12G", 1, "error 1 Parameter : invalid, too large, missing, or out of range"},
        ErrorCase{"A NOP\nA NOP", 2, "error 12 Duplicate label."},
        ErrorCase{" NOP\n FOO 1", 2, "error 11 Unrecognized operation."},
        ErrorCase{" ORG {1/0}", 1, "error  divide by zero error."}));

// The reported line shows which step is refused. ORG $20 and ORG $3F0 pass, being the first
// addresses after a block, and the NOP placed there fails; ORG $1FF and ORG $DF fail themselves.
// From $3FF the first NOP fits and the second, at $400, does not. RAMLOC $11 from $F0 would need
// $100 as well.
INSTANTIATE_TEST_SUITE_P(
    MemoryMap, DirectiveFails,
    ::testing::Values(
        ErrorCase{" ORG $8000", 1, "18 Attempt to use non-existant memory! Check program size."},
        ErrorCase{" ORG $3FF\n NOP\n NOP", 3, "18 Attempt to use non-existant memory! Check program size."},
        ErrorCase{" ORG $20\n NOP", 2, "18 Attempt to use non-existant memory! Check program size."},
        ErrorCase{" ORG $3F0\n NOP", 2, "18 Attempt to use non-existant memory! Check program size."},
        ErrorCase{" ORG $1FF", 1, "18 Attempt to use non-existant memory! Check program size."},
        ErrorCase{" ORG $DF", 1, "18 Attempt to use non-existant memory! Check program size."},
        ErrorCase{" RAMSTART $F0\n RAMLOC $11", 2,
                  "19 Attempt to use non-existant RAM memory! Too many variables."}));

// The counterpart of the MemoryMap errors: the counter may come to rest on the first missing
// address as long as nothing is placed there. DS $10 from $10 ends at $20, and two NOPs from $3FE
// end at $400.
TEST(DriverDirectives, BlocksMayEndExactlyAtAHoleOrTheTop) {
  for (const char* source :
       {" ORG $3FE\n NOP\n NOP", " ORG $10\n DS $10", " ORG $F0\n DS $10", " ORG $3F8\n DS 8",
        " ORG $3EF\n NOP", " ORG 0", " ORG $E0", " RAMSTART $F0\n RAMLOC $10"}) {
    AsmRun run;
    EXPECT_EQ(run.Assemble(source).status, 0) << source << ": " << run.result.message;
  }
}

TEST(DriverDirectives, ThirtyTwoBytesFitTheRamPageAndThirtyThreeDoNot) {
  std::string source = " ORG $E0\n";
  for (int i = 0; i < 32; ++i) source += " DB 0\n";
  AsmRun fits;
  EXPECT_EQ(fits.Assemble(source).status, 0) << fits.result.message;
  AsmRun over;
  over.Assemble(source + " DB 0\n");
  EXPECT_EQ(over.result.line, 34);
  EXPECT_EQ(over.result.message, "18 Attempt to use non-existant memory! Check program size.");
}

// Empty object bytes and a missing file table show that pass 2 never began, since the first NOP
// would have been written there. The outputs are still finished after the failure, and the listing
// receives the message.
TEST(DriverDirectives, DuplicateLabelStopsInPass1BeforeAnyOutput) {
  AsmRun run;
  run.Assemble("A NOP\n NOP\nA NOP\n");
  EXPECT_EQ(run.result.message, "error 12 Duplicate label.");
  EXPECT_TRUE(run.outputs.object.bytes.empty());
  EXPECT_TRUE(run.outputs.listing.code.empty());
  EXPECT_FALSE(run.outputs.map.fileTableWritten);
  EXPECT_EQ(run.outputs.listing.fatal, "error 12 Duplicate label.");
  EXPECT_TRUE(run.outputs.object.finished);
  EXPECT_TRUE(run.outputs.map.finished);
}

TEST(DriverDirectives, ObjectWriteFailureEndsTheAssembly) {
  AsmRun run;
  run.outputs.object.failAfterBytes = 1;
  run.Assemble(" NOP\n NOP\n NOP\n");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.line, 2);
  EXPECT_EQ(run.result.message, "error 15 writing object file - check disk space.");
}

TEST(DriverDirectives, OutputsThatCannotBeCreated) {
  AsmRun run;
  run.outputs.refuseObject = true;
  run.Assemble(" NOP\n");
  EXPECT_EQ(run.result.message, "error 15 writing object file - check disk space.");
  // A second run starts with fresh options and outputs, so the refused object of the first cannot
  // affect it. The options have to be set before Assemble.
  AsmRun hex;
  hex.options.objectKind = 'h';
  hex.options.listing = false;
  hex.options.map = false;
  EXPECT_EQ(hex.Assemble(" NOP\n").status, 0);
  EXPECT_TRUE(hex.outputs.intelHex);
  // With the listing turned off not even the "heading" event may arrive.
  EXPECT_TRUE(hex.outputs.listing.events.empty());
}

}  // namespace
}  // namespace tarn::testing
