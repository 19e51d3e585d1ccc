// INCLUDE files: nesting, where errors are reported, the file table of the
// debug map, and files on disk that cannot be included.

#include <gtest/gtest.h>

#include <string>

#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(DriverInclude, LinesComeFromTheFileAndMapRecordsCarryItsNumber) {
  AsmRun run;
  run.includes.files["sub.inc"] = " CLC\n SEC\n";
  const auto& result = run.Assemble(" NOP\n INCLUDE 'sub.inc'\n TAX\n INCLUDE \"sub.inc\"\n");
  ASSERT_EQ(result.status, 0) << result.message;
  // NOP is 0x9D, CLC 0x98, SEC 0x99 and TAX 0x97, so the included pair appears after NOP and again
  // after TAX, in source order.
  EXPECT_EQ(run.Bytes(), (Bytes{0x9D, 0x98, 0x99, 0x97, 0x98, 0x99}));
  // The table has one entry per inclusion, not per name, and lists the main source without its
  // folder.
  EXPECT_EQ(run.outputs.map.files, (std::vector<std::string>{"TEST.ASM", "sub.inc", "sub.inc"}));
}

TEST(DriverInclude, SecondInclusionGetsItsOwnFileNumber) {
  AsmRun run;
  run.includes.files["sub.inc"] = " CLC\n";
  ASSERT_EQ(run.Assemble(" NOP\n INCLUDE 'sub.inc'\n TAX\n INCLUDE 'sub.inc'\n").status, 0);
  EXPECT_EQ(run.outputs.map.records,
            (std::vector<MapRecord>{{0x200, 1, 1, ""}, {0x201, 2, 1, ""}, {0x202, 1, 3, ""}, {0x203, 3, 1, ""}}));
  EXPECT_EQ(run.includes.opened.size(), 4u);  // both passes open both
}

TEST(DriverInclude, ErrorIsReportedInTheIncludedFileWithItsOwnLineNumber) {
  AsmRun run;
  std::string text;
  for (int i = 1; i < 12; ++i) text += " NOP\n";
  text += " LDA #NOWHERE\n NOP\n";
  run.includes.files["lib/defs.inc"] = text;
  run.Assemble(" NOP\n NOP\n INCLUDE 'lib/defs.inc'\n");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_FALSE(run.result.inMainSource);
  EXPECT_EQ(run.result.fileName, "lib/defs.inc");
  EXPECT_EQ(run.result.line, 12);
  // No error number stands between the two blanks; the text is compared exactly.
  EXPECT_EQ(run.result.message, "error  first parameter unknown.");
}

TEST(DriverInclude, ErrorOnTheLastLineOfAFileIsStillInThatFile) {
  AsmRun run;
  run.includes.files["a.inc"] = " NOP\nX NOP\nX NOP";
  run.Assemble(" INCLUDE 'a.inc'\n NOP\n");
  EXPECT_EQ(run.result.message, "error 12 Duplicate label.");
  EXPECT_EQ(run.result.fileName, "a.inc");
  EXPECT_EQ(run.result.line, 3);
  // After the file ended, errors are in the main source again.
  AsmRun back;
  back.includes.files["a.inc"] = " NOP\n";
  back.Assemble(" INCLUDE 'a.inc'\n BAD\n");
  EXPECT_TRUE(back.result.inMainSource);
  EXPECT_EQ(back.result.line, 2);
}

// Both limits are tested with the same chain: l1 includes l2 and so on, and the last file holds a
// lone NOP.
TEST(DriverInclude, NineLevelsWorkTheTenthFails) {
  for (int levels : {9, 10}) {
    AsmRun run;
    for (int i = 1; i <= levels; ++i) {
      // The NOP after each INCLUDE keeps the outer file open. If the INCLUDE were the last line,
      // its file would be closed first and the chain would never get deeper than one level.
      run.includes.files["l" + std::to_string(i)] =
          i < levels ? " INCLUDE 'l" + std::to_string(i + 1) + "'\n NOP\n" : " NOP\n";
    }
    run.Assemble(" INCLUDE 'l1'\n");
    if (levels == 9) {
      EXPECT_EQ(run.result.status, 0) << run.result.message;
      // One NOP comes from each of the nine files, the innermost first.
      EXPECT_EQ(run.Bytes(), Bytes(9, 0x9D));
    } else {
      EXPECT_EQ(run.result.message, "error 4 Include directives nested too deep.");
      // The error belongs to the file whose INCLUDE asks for a tenth level, l9, and not to l10,
      // which is never entered.
      EXPECT_EQ(run.result.fileName, "l9");
    }
  }
}

TEST(DriverInclude, FileIncludingItselfEndsWithAMessage) {
  AsmRun nested;
  // The trailing NOP leaves a line to return to, so each inclusion adds a level until the nesting
  // limit stops it.
  nested.includes.files["self"] = " INCLUDE 'self'\n NOP\n";
  EXPECT_EQ(nested.Assemble(" INCLUDE 'self'\n").message, "error 4 Include directives nested too deep.");
  // As its last line the INCLUDE comes after the file was closed: the chain
  // does not nest but fills the file table.
  AsmRun chained;
  chained.includes.files["self"] = " INCLUDE 'self'\n";
  EXPECT_EQ(chained.Assemble(" INCLUDE 'self'\n").message, "Too many characters in parameter.");
}

TEST(DriverInclude, ThirtyThirdSourceFileIsRefused) {
  AsmRun run;
  run.includes.files["x"] = " NOP\n";
  std::string source;
  // The main source takes the first of the 32 table entries, so 31 inclusions just fit. Using the
  // same name again does not save an entry, and since each file ends before the next begins, the
  // nesting limit plays no part.
  for (int i = 0; i < 31; ++i) source += " INCLUDE 'x'\n";
  EXPECT_EQ(run.Assemble(source).status, 0) << run.result.message;
  AsmRun over;
  over.includes.files["x"] = " NOP\n";
  over.Assemble(source + " INCLUDE 'x'\n");
  EXPECT_EQ(over.result.message, "Too many characters in parameter.");
  EXPECT_EQ(over.result.line, 32);
}

// An output never replaces a file the assembly reads: the refusal comes
// before any output is opened, so nothing at all is written.
TEST(DriverInclude, OutputNamedLikeAnInputIsRefusedBeforeAnythingIsOpened) {
  struct Case {
    const char* sourceName;
    const char* includeAlias;  // the INCLUDE file "inc" is this output
    AssemblerOptions options;
    const char* message;
    // Zero when the source file itself is in danger, since no line is to blame; 2 when the INCLUDE
    // on the second line is.
    long line;
  };
  AssemblerOptions hex;
  // The object kind decides the extension that can collide: .hex with 'h', .s19 with the default
  // options.
  hex.objectKind = 'h';
  AssemblerOptions noListing;
  noListing.listing = false;
  const Case cases[] = {
      {"/w/P.lst", "", {}, "The source file would be overwritten by the listing /w/P.lst: nothing written.", 0},
      {"/w/P.map", "", {}, "The source file would be overwritten by the debug map /w/P.map: nothing written.", 0},
      {"/w/P.hex", "", hex, "The source file would be overwritten by the object file /w/P.hex: nothing written.", 0},
      {"/w/P.asm", "/w/P.lst", {}, "error 10 INCLUDE file would be overwritten by the listing /w/P.lst: nothing written.", 2},
      {"/w/P.asm", "/w/P.s19", {}, "error 10 INCLUDE file would be overwritten by the object file /w/P.s19: nothing written.", 2},
  };
  for (const Case& c : cases) {
    AsmRun run;
    run.sourceName = c.sourceName;
    run.options = c.options;
    run.includes.files["inc"] = " NOP\n";
    // Makes the opener treat "inc" as the same file as the named output, as a link on disk would,
    // though the names do not match.
    run.outputs.sameFiles["inc"] = c.includeAlias;
    run.Assemble(" NOP\n INCLUDE 'inc'\n NOP\n");
    EXPECT_EQ(run.result.status, 1) << c.sourceName;
    EXPECT_EQ(run.result.message, c.message);
    EXPECT_EQ(run.result.line, c.line) << c.message;
    // Even a refused open raises this counter, so zero means that no writer was asked for.
    EXPECT_EQ(run.outputs.opens, 0) << c.message;
  }
  // An output that is off cannot replace anything.
  AsmRun off;
  off.sourceName = "/w/P.lst";
  // The same source name is refused in the first case above; only the listing option differs.
  off.options.listing = false;
  EXPECT_EQ(off.Assemble(" NOP\n").status, 0) << off.result.message;
}

// The normaliser upper-cases an unquoted name; the file is still looked for
// as the line writes it, and the map names it so.
TEST(DriverInclude, UnquotedNameIsTakenAsWritten) {
  // The spellings cover a blank, tabs with a comment, a label, a marked directive and quotes,
  // which must all lead to the same name.
  for (const char* line : {" INCLUDE sub.Inc", "\tINCLUDE\tsub.Inc ; the definitions", "HERE: INCLUDE sub.Inc",
                           "$INCLUDE sub.Inc", " INCLUDE 'sub.Inc'"}) {
    AsmRun run;
    run.includes.files["sub.Inc"] = " CLC\n";
    run.Assemble(std::string(line) + "\n NOP\n");
    EXPECT_EQ(run.result.status, 0) << line << ": " << run.result.message;
    // The name appears twice because each pass opens the file anew.
    EXPECT_EQ(run.includes.opened, (std::vector<std::string>{"sub.Inc", "sub.Inc"})) << line;
    EXPECT_EQ(run.outputs.map.files, (std::vector<std::string>{"TEST.ASM", "sub.Inc"})) << line;
  }
  // A stored macro line holds only its normalised text: the opener gets the
  // upper-case name and tries the other cases itself.
  AsmRun macro;
  // MemoryIncludes compares names exactly and tries no other case, so the file has to be stored
  // under the upper-case name that the macro line delivers.
  macro.includes.files["SUB.INC"] = " CLC\n";
  macro.Assemble(" MACRO USE\n INCLUDE sub.inc\n$MACROEND\n USE\n");
  EXPECT_EQ(macro.result.status, 0) << macro.result.message;
  EXPECT_EQ(macro.includes.opened.front(), "SUB.INC");
}

struct OpenCase {
  const char* name;
  const char* message;
};

class IncludeRefused : public ::testing::TestWithParam<OpenCase> {};

TEST_P(IncludeRefused, WithMessage) {
  AsmRun run;
  run.includes.folders.insert("folder");
  run.includes.unreadable.insert("secret");
  run.Assemble(std::string(" NOP\n INCLUDE '") + GetParam().name + "'\n");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_TRUE(run.result.inMainSource);
  EXPECT_EQ(run.result.line, 2);
  EXPECT_EQ(run.result.message, GetParam().message);
}

// An empty quoted name gets the same answer as an absent file, not a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Files, IncludeRefused,
    ::testing::Values(OpenCase{"missing", "error 10 INCLUDE file not found."},
                      OpenCase{"folder", "error 10 INCLUDE file is a folder or device, not a file."},
                      OpenCase{"secret", "error 10 INCLUDE file cannot be read."},
                      OpenCase{"", "error 10 INCLUDE file not found."}));

TEST(DriverInclude, ProgressShowsTheFileNames) {
  AsmRun run;
  run.includes.files["a.inc"] = " NOP\n";
  ASSERT_EQ(run.Assemble(" INCLUDE 'a.inc'\n NOP\n").status, 0);
  // Only a lower bound, because pass 2 may report names as well; it guards the two index accesses
  // below.
  ASSERT_GE(run.progress.fileNames.size(), 2u);
  // The trailing blanks belong to the text and are compared too. "(editor)" appears when a.inc has
  // ended and reading returns to the main source.
  EXPECT_EQ(run.progress.fileNames[0], "a.inc               ");
  EXPECT_EQ(run.progress.fileNames[1], "(editor)               ");
  EXPECT_EQ(run.progress.passes,
            (std::vector<std::string>{"         Pass 1 : reading", "         Pass 2 : assembling"}));
}

}  // namespace
}  // namespace tarn::testing
