// Macros and conditional assembly through the driver.

#include <gtest/gtest.h>

#include <string>

#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {
namespace {

using Bytes = std::vector<uint8_t>;

bool HasSymbol(const AsmRun& run, const std::string& name, uint16_t value) {
  for (const auto& [symbol, v] : run.outputs.listing.symbols)
    if (symbol == name) return v == value;
  return false;
}

constexpr char kStore[] =
    " MACRO STORE VALUE,WHERE\n"
    " LDA #%1\n"
    " STA %2\n"
    "$MACROEND\n";

TEST(DriverMacros, ArgumentsAreSubstitutedAndCallsDoNotMoveTheCounter) {
  AsmRun run;
  const auto& result = run.Assemble(std::string(kStore) + "START STORE 5,$40\n STORE {1+2},PORTB\nNEXT NOP\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), (Bytes{0xA6, 0x05, 0xB7, 0x40, 0xA6, 0x03, 0xB7, 0x01, 0x9D}));
  EXPECT_TRUE(HasSymbol(run, "START", 0x200));
  EXPECT_TRUE(HasSymbol(run, "NEXT", 0x208));
}

TEST(DriverMacros, LocalLabelsGetTheExpansionNumber) {
  AsmRun run;
  const auto& result = run.Assemble(
      " MACRO WAITX\n"
      "LOOP DECX\n"
      " BNE LOOP\n"
      "$MACROEND\n"
      " WAITX\n"
      " WAITX\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), (Bytes{0x5A, 0x26, 0xFD, 0x5A, 0x26, 0xFD}));
  EXPECT_TRUE(HasSymbol(run, "LOOP:0001", 0x200));
  EXPECT_TRUE(HasSymbol(run, "LOOP:0002", 0x203));
}

TEST(DriverMacros, ListingAndMapShowExpansionsOnlyWhenAsked) {
  const std::string source = std::string(kStore) + " STORE 1,2\n";
  AsmRun hidden;
  ASSERT_EQ(hidden.Assemble(source).status, 0);
  // The body lines of the definition and the call are plain lines; MACRO
  // and $MACROEND are code lines without bytes.
  ASSERT_EQ(hidden.outputs.listing.plain.size(), 3u);
  EXPECT_TRUE(hidden.outputs.listing.plain[2].isMacroCall);
  EXPECT_EQ(hidden.outputs.listing.code.size(), 2u);
  EXPECT_TRUE(hidden.outputs.map.records.empty());  // the call has no label, no instruction

  AsmRun shown;
  shown.options.macrosShown = true;
  ASSERT_EQ(shown.Assemble(source).status, 0);
  ASSERT_EQ(shown.outputs.listing.code.size(), 4u);
  // The stored body line: the normalised text and one more blank.
  EXPECT_EQ(shown.outputs.listing.code[2].source, " LDA #%1  ");
  // Expansion lines carry the line of the call.
  EXPECT_EQ(shown.outputs.map.records,
            (std::vector<MapRecord>{{0x200, 1, 5, ""}, {0x202, 1, 5, ""}}));
}

TEST(DriverMacros, LabelledCallGetsAMapRecordWithMacrosHidden) {
  AsmRun run;
  ASSERT_EQ(run.Assemble(std::string(kStore) + "HERE STORE 1,2\n").status, 0);
  EXPECT_EQ(run.outputs.map.records, (std::vector<MapRecord>{{0x200, 1, 5, "HERE"}}));
}

TEST(DriverMacros, CallInsideExpansionAbandonsTheRest) {
  AsmRun run;
  const auto& result = run.Assemble(
      " MACRO INNER\n NOP\n$MACROEND\n"
      " MACRO OUTER\n CLC\n INNER\n SEC\n$MACROEND\n"
      " OUTER\n TAX\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), (Bytes{0x98, 0x9D, 0x97}));
}

// Pass 2 passes over exactly the lines that pass 1 stored as the body,
// whichever marked line ended it; otherwise code after the definition is
// lost or shifted away from the label values of pass 1.
TEST(DriverMacros, Pass2SkipsTheBodyThatPass1Stored) {
  for (const char* definition : {" MACRO M\n NOP\n$MACROEND\n", " MACRO M\n NOP\n$ENDIF\n",
                                 " MACRO M\n NOP\n/JUNK\n", " MACRO M\n.NOP\n#MACROEND\n"}) {
    AsmRun run;
    const auto& result = run.Assemble(std::string(definition) + "L1 LDA #1\n M\n BRA L1\n");
    ASSERT_EQ(result.status, 0) << definition << result.message;
    EXPECT_EQ(run.Bytes(), (Bytes{0xA6, 0x01, 0x9D, 0x20, 0xFB})) << definition;
  }
}

TEST(DriverMacros, FirstDefinitionOfANameIsUsed) {
  AsmRun run;
  ASSERT_EQ(run.Assemble(" MACRO M\n NOP\n$MACROEND\n MACRO M\n CLC\n$MACROEND\n M\n").status, 0);
  EXPECT_EQ(run.Bytes(), (Bytes{0x9D}));
}

struct MacroError {
  const char* source;
  const char* message;
};

class MacroFails : public ::testing::TestWithParam<MacroError> {};

TEST_P(MacroFails, WithMessage) {
  AsmRun run;
  EXPECT_EQ(run.Assemble(GetParam().source).message, GetParam().message);
  EXPECT_EQ(run.result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MacroFails,
    ::testing::Values(
        MacroError{" MACRO M\nLONGLABEL NOP\n$MACROEND\n M\n", "Inside macro ... error 9 MACRO label too long."},
        MacroError{" MACRO M\n LDA #%0\n$MACROEND\n M 1\n", "Inside macro ... error 8 MACRO parameter error."},
        MacroError{" MACRO M\n LDA #%\n$MACROEND\n M 1\n", "Inside macro ... error 8 MACRO parameter error."},
        MacroError{" MACRO M\n LDA #%1\n$MACROEND\n M\n", "Inside macro ... error  first parameter unknown."},
        MacroError{" MACRO M\n BAD\n$MACROEND\n M\n", "Inside macro ... error 11 Unrecognized operation."},
        MacroError{" MACRO M\n NOP\n$MACROEND\n M 1,2,3,4,5,6,7,8,9,10\n", "error 8 MACRO parameter error."},
        // A macro that calls itself would never end.
        MacroError{" MACRO M\n M\n$MACROEND\n M\n",
                   "Inside macro ... error macro calls chained too deep (a macro calls itself?)."},
        MacroError{" MACRO M\n MACRO N\n$MACROEND\n M\n",
                   "Inside macro ... error MACRO definition inside a macro expansion."}));

TEST(DriverMacros, EmptyBodyAndBodyWithoutItsEnd) {
  AsmRun empty;
  EXPECT_EQ(empty.Assemble(" MACRO M\n$MACROEND\n M\n NOP\n").status, 0) << empty.result.message;
  EXPECT_EQ(empty.Bytes(), (Bytes{0x9D}));
  // A body that runs to the end of the source lost its $MACROEND: the rest
  // of the program would vanish into it.
  AsmRun open;
  EXPECT_EQ(open.Assemble(" NOP\n MACRO M\n NOP\n END\n").message,
            "error MACRO without $MACROEND before the end of the source.");
  EXPECT_EQ(open.result.status, 1);
  EXPECT_EQ(open.result.line, 4);
}

TEST(DriverConditionals, MarkedDirectivesEndSkippedRegions) {
  AsmRun run;
  const auto& result = run.Assemble(
      " SET DEBUG\n"
      " SETNOT FAST\n"
      " IF FAST\n"
      " NOP\n"
      " ENDIF\n"    // unmarked: skipped like any other line
      " CLC\n"
      "$ELSEIF\n"
      " SEC\n"
      "$ENDIF\n"
      " IFNOT FAST\n"
      " TAX\n"
      " ENDIF\n"
      "#IF DEBUG\n"
      " TXA\n"
      "/ENDIF\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), (Bytes{0x99, 0x97, 0x9F}));
  // Skipped lines are still listed, without code.
  EXPECT_EQ(run.outputs.listing.plain.size(), 3u);
}

// Skipping that runs to the end of the source would drop the rest of the
// program silently: it is an error on the line where the skipping began.
TEST(DriverConditionals, SkippingToTheEndIsAnErrorWhereItBegan) {
  const std::string message = "error conditional skipping from here runs to the end of the source ($ENDIF missing).";
  struct Case {
    const char* source;
    long line;
    const char* file;  // "" for the main source
  };
  const Case cases[] = {
      {" NOP\n SETNOT OFF\n IF OFF\n CLC\n", 3, ""},          // IF with no $ENDIF
      {" NOP\n$ELSEIF\n NOP\n NOP\n", 2, ""},                 // stray $ELSEIF
      {" SET ON\n IF ON\n NOP\n$ELSEIF\n NOP\n", 4, ""},      // the ELSE part never closed
      {" SETNOT F\n IF F\n$IF F\n NOP\n", 2, ""},             // still the first skipped line
      {" INCLUDE 'c.inc'\n NOP\n", 2, "c.inc"},                 // begun in an INCLUDE file
      {" MACRO SKIP\n IFNOT ON\n$MACROEND\n SET ON\n NOP\n SKIP\n NOP\n", 6, ""},  // in a macro: the call
  };
  for (const Case& c : cases) {
    AsmRun run;
    run.includes.files["c.inc"] = " SETNOT F\n IF F\n NOP\n";
    run.Assemble(c.source);
    EXPECT_EQ(run.result.status, 1) << c.source;
    EXPECT_EQ(run.result.message, message) << c.source;
    EXPECT_EQ(run.result.line, c.line) << c.source;
    EXPECT_EQ(run.result.inMainSource, *c.file == '\0') << c.source;
    EXPECT_EQ(run.result.fileName, c.file) << c.source;
    EXPECT_TRUE(run.Bytes().empty()) << c.source;  // stopped after pass 1
  }
  // Closed in time, it is no error.
  AsmRun closed;
  EXPECT_EQ(closed.Assemble(" NOP\n SETNOT OFF\n IF OFF\n CLC\n$ENDIF\n").status, 0) << closed.result.message;
}

TEST(DriverConditionals, FirstDefinitionOfAVariableDecides) {
  AsmRun run;
  ASSERT_EQ(run.Assemble(" SET A\n SETNOT A\n IF A\n NOP\n$ENDIF\n").status, 0);
  EXPECT_EQ(run.Bytes(), (Bytes{0x9D}));
}

TEST(DriverConditionals, Errors) {
  AsmRun unknown;
  unknown.Assemble(" NOP\n IF NEVER\n");
  EXPECT_EQ(unknown.result.message, "error 3 Conditional assembly variable not found.");
  EXPECT_EQ(unknown.result.line, 2);
  AsmRun ifnot;
  EXPECT_EQ(ifnot.Assemble(" IFNOT NEVER\n").message, "error 3 Conditional assembly variable not found.");

  std::string source;
  for (int i = 0; i < 25; ++i) source += " SET V" + std::to_string(i) + "\n";
  AsmRun full;
  EXPECT_EQ(full.Assemble(source).status, 0) << full.result.message;
  AsmRun over;
  over.Assemble(source + " SETNOT LAST\n");
  EXPECT_EQ(over.result.message, "error 2 Too many conditional assembly variables.");
  EXPECT_EQ(over.result.line, 26);
}

}  // namespace
}  // namespace tarn::testing
