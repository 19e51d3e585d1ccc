// Whatever the source holds, the run ends with a result: Esc, broken and
// binary input, huge lines, memory exhaustion. Also the debug map records
// of the driver and the progress it reports.

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>

#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {
namespace {

TEST(DriverRobustness, EscInPass2AbortsWithAWellFormedObject) {
  AsmRun run;
  std::string source;
  for (int i = 0; i < 10; ++i) source += " NOP\n";
  run.progress.linesBeforeEsc = 12;  // all of pass 1 and two lines of pass 2
  run.Assemble(source);
  EXPECT_EQ(run.result.status, 2);
  EXPECT_TRUE(run.result.inMainSource);
  EXPECT_EQ(run.result.message, "assembly aborted");
  EXPECT_EQ(run.result.line, 3);
  EXPECT_EQ(run.Bytes().size(), 3u);
  // An abort must still close the object, or its last record would stay unfinished.
  EXPECT_TRUE(run.outputs.object.finished);
  EXPECT_EQ(run.outputs.listing.fatal, "assembly aborted");
}

TEST(DriverRobustness, EscInPass1) {
  AsmRun run;
  // Zero reports Esc at the first poll, whereas the default of -1 would never do so.
  run.progress.linesBeforeEsc = 0;
  run.Assemble(" NOP\n NOP\n");
  EXPECT_EQ(run.result.status, 2);
  EXPECT_EQ(run.result.line, 1);
  // The file table is not written for a run that ends in pass 1.
  EXPECT_FALSE(run.outputs.map.fileTableWritten);
}

TEST(DriverRobustness, BrokenLinesEndWithAMessage) {
  // None of these ends in a newline, so the broken statement is also the end of the source. Either
  // outcome is accepted, but a failure without a message is not.
  for (const char* source :
       {" DB {{{{{{{{{{{{{", " DB '", " LDA #{(((((((((((((", " DB {1+2", "X\x01\x02\xff NOP",
        " INCLUDE", " MACRO", " IF", " DB ,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
        " LDA }", " BRSET ,,", "\t\t\t;", " ORG {*", "%", " DW {)}"}) {
    AsmRun run;
    run.Assemble(source);
    EXPECT_TRUE(run.result.status == 0 || !run.result.message.empty()) << source;
  }
}

TEST(DriverRobustness, BinaryGarbageNeverCrashes) {
  // The fixed seed yields the same 200 sources on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    std::string source;
    int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) {
      // Three in four of these are replaced from a set of 44 characters, which the modulus must
      // match; the rest keep any byte value, NUL included.
      char c = static_cast<char>(random() % 256);
      // Mostly text characters, so that statements get far enough to
      // reach the encoders and directives.
      if (random() % 4 != 0) c = " \t\n,#<>{}()'\"%$*+-X;ABDEFLMNOPRSTQ0123456789"[random() % 44];
      source += c;
    }
    AsmRun run;
    run.Assemble(source);
    EXPECT_TRUE(run.result.status == 0 || !run.result.message.empty()) << source;
    // Holds for failed runs too: the object is closed however early the source is rejected.
    EXPECT_TRUE(run.outputs.object.finished);
  }
}

// A NUL would end the label it falls into in the debug map and shift every
// record after it.
TEST(DriverRobustness, NulInALineIsAnError) {
  using namespace std::string_literals;
  // The s suffix keeps the text behind the NUL; a plain literal converted to std::string would end
  // there, leaving just "LA" of the first line.
  for (const std::string& line : {"LA\0BEL NOP"s, " NOP ; a\0comment"s, "\0"s, "* comment \0"s}) {
    for (const bool inInclude : {false, true}) {
      AsmRun run;
      run.includes.files["n.inc"] = " NOP\n" + line + "\n";
      // The bad line is second in either file, so the line number is 2 both times and only
      // inMainSource tells the cases apart.
      run.Assemble(inInclude ? " NOP\n INCLUDE 'n.inc'\n NOP\n" : " NOP\n" + line + "\n NOP\n");
      EXPECT_EQ(run.result.status, 1);
      EXPECT_EQ(run.result.message, "error NUL character in the source line.");
      EXPECT_EQ(run.result.line, 2);
      EXPECT_EQ(run.result.inMainSource, !inInclude);
      EXPECT_TRUE(run.outputs.map.records.empty());
    }
  }
}

TEST(DriverRobustness, TenMegabyteLineIsCutNotStored) {
  // 10 << 20 is 10,485,760 digits, all in the operand of DB, where the cut text is still too long.
  // The same length in a comment, below, does no harm.
  std::string source = " NOP\n DB " + std::string(10 << 20, '1') + "\n NOP\n";
  AsmRun run;
  run.Assemble(source);
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.line, 2);
  EXPECT_EQ(run.result.message, "Too many characters in parameter.");
  AsmRun comment;
  comment.Assemble(" NOP ;" + std::string(10 << 20, 'x') + "\n");
  EXPECT_EQ(comment.result.status, 0);
}

// A source whose reading runs out of memory at a given line.
class ExhaustedSource final : public LineSource {
 public:
  explicit ExhaustedSource(int failAt) : text_(" NOP\n NOP\n NOP\n NOP\n"), failAt_(failAt) {}
  LineRef FirstLineOf() override { return text_.FirstLineOf(); }
  // reads_ is not reset between passes, so failAt_ counts calls over the whole run. The equality
  // makes just one call throw; later ones work again.
  LineRef NextLine(LineRef line) override {
    if (++reads_ == failAt_) throw std::bad_alloc();
    return text_.NextLine(line);
  }
  int LineLength(LineRef line) override { return text_.LineLength(line); }
  const char* LineChars(LineRef line) override { return text_.LineChars(line); }

 private:
  MemoryLineSource text_;
  int failAt_;
  int reads_ = 0;
};

TEST(DriverRobustness, ExhaustedMemoryEndsTheRunWithItsMessage) {
  for (int failAt : {2, 6}) {  // in pass 1 and in pass 2
    ExhaustedSource source(failAt);
    FakeOpener outputs;
    SilentProgress progress;
    MemoryIncludes includes;
    // Called directly because AsmRun builds its own line source from a text and could not take
    // this one.
    AssemblyResult result = tarn::Assemble("T.ASM", AssemblerOptions{}, source, outputs, progress, includes);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.message, "error 16 Out of memory.");
    // Both writers must be closed even if memory ran out in pass 1.
    EXPECT_TRUE(outputs.object.finished);
    EXPECT_TRUE(outputs.map.finished);
  }
}

TEST(DriverMapRecords, SourceLinesLabelsAndSymbols) {
  AsmRun run;
  ASSERT_EQ(run.Assemble(" NOP\n DB 1\n NOP\nLOOP BRA LOOP\nFIVE EQU 5\nALONE\nVAR RAMLOC\n ORG $300\n"
                         "THERE ORG $310\n").status, 0) << run.result.message;
  EXPECT_EQ(run.outputs.map.records,
            (std::vector<MapRecord>{{0x200, 1, 1, ""},
                                    {0x202, 1, 3, ""},
                                    {0x203, 1, 4, "LOOP"},
                                    {5, 0, 0, "FIVE"},
                                    {0x205, 0, 0, "ALONE"},
                                    {0xE0, 0, 0, "VAR"},
                                    {0x310, 1, 9, "THERE"}}));
  EXPECT_EQ(run.outputs.map.files, (std::vector<std::string>{"TEST.ASM"}));
}

TEST(DriverMapRecords, MacroLabelsAreRecordedAsWritten) {
  AsmRun run;
  run.options.macrosShown = true;
  ASSERT_EQ(run.Assemble(" MACRO M\nLOOP BRA LOOP\n$MACROEND\n M\n").status, 0) << run.result.message;
  EXPECT_EQ(run.outputs.map.records, (std::vector<MapRecord>{{0x200, 1, 4, "LOOP"}}));
}

TEST(DriverProgress, CountersAndLabels) {
  AsmRun run;
  std::string source;
  for (int i = 0; i < 40; ++i) source += "L" + std::to_string(i) + " NOP\n";
  ASSERT_EQ(run.Assemble(source).status, 0);
  EXPECT_EQ(run.progress.labels, 40);
  // The total counts source lines once, not once per pass, which would give 80.
  EXPECT_EQ(run.progress.totalLines, 40);  // refreshed at the end of the run
}

}  // namespace
}  // namespace tarn::testing
