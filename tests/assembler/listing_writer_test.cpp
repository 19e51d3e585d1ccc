/*
 * Checks the listing byte for byte by running a ListingWriter over a sink in memory and comparing
 * the finished lines. The fixture's Make builds the pair, a test then normally writes the first
 * heading, sends code, plain or free text lines, and reads the result back split at its line ends.
 * Line numbers, page counts and the cycle total build up inside the writer, so the order of calls
 * within a test decides the expected text. Two tests work without the fixture: the decimal counter
 * and the title builder.
 */
#include "assembler/listing_writer.h"
#include "assembler/output_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tarn {
namespace {

// Cycles of the few opcodes these cases use.
constexpr std::array<uint8_t, 256> MakeCycles() {
  // Opcodes not set here keep 0 cycles.
  std::array<uint8_t, 256> cycles{};
  cycles[0xA6] = 2;   // LDA #
  cycles[0x9D] = 2;   // NOP
  cycles[0xCD] = 7;   // JSR extended
  cycles[0x42] = 11;  // MUL
  return cycles;
}
constexpr std::array<uint8_t, 256> kCycles = MakeCycles();

// Ends right before the page number, which the writer adds in each heading.
const std::string kTitle = "T.ASM  PAGE ";

class ListingTest : public ::testing::Test {
 protected:
  void Make(bool cycles, std::size_t capacity = std::string::npos) {
    sink_ = new MemorySink(capacity);
    writer_ = std::make_unique<ListingWriter>(ListingSettings{kTitle, cycles, 8, kCycles},
                                              std::unique_ptr<OutputSink>(sink_));
  }
  // The file split at its CR LF line ends.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const std::string& bytes = sink_->Bytes();
    // Walks from one CR LF to the next. Bytes left over after the last one are an error, since
    // each listing line must be ended.
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) {
        ADD_FAILURE() << "last line without CR LF";
        break;
      }
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  // The lines after the first page heading.
  std::vector<std::string> Body() const {
    // A heading is five lines: an empty line or form feed, the title, the header, the subheader
    // and an empty line. WriteFirstHeading must have run, or there would be fewer than five lines
    // to erase. Headings of later pages stay in the result.
    auto lines = Lines();
    lines.erase(lines.begin(), lines.begin() + 5);
    return lines;
  }
  // The bytes are taken by value and passed on as a pointer, which holds until ListCodeLine
  // returns.
  bool Code(uint16_t location, std::vector<uint8_t> bytes, bool instruction, std::string_view text) {
    return writer_->ListCodeLine(
        {location, bytes.data(), static_cast<int>(bytes.size()), instruction, false, text});
  }
  bool Plain(std::string_view text, bool macroCall = false, uint16_t location = 0) {
    return writer_->ListPlainLine({location, nullptr, 0, false, macroCall, text});
  }

  MemorySink* sink_ = nullptr;
  std::unique_ptr<ListingWriter> writer_;
};

// The kept line-number text against the number written afresh: counting
// up through every carry and a new digit, and jumps either way.
TEST(CountingDecimalTest, TextIsWhatPutDecimalWrites) {
  // PutDecimal returns the end of what it wrote, so the length is the distance from the start and
  // no terminator is needed.
  auto fresh = [](unsigned long value, int width) {
    char text[32];
    return std::string(text, static_cast<std::size_t>(PutDecimal(text, value, width) - text));
  };
  for (const int width : {0, 4}) {
    // One counter serves all values of a width, because each text is made from the one kept before
    // it. A fresh counter per value would not test the carries.
    CountingDecimal counter(width);
    for (unsigned long value = 0; value <= 100001; ++value)
      ASSERT_EQ(counter.Text(value), fresh(value, width)) << value;
    // Mixes jumps up and down, the same value twice (10, 10), and single steps that add a digit, 9
    // to 10 and 999 to 1000.
    for (const unsigned long value : {100001ul, 7ul, 9ul, 10ul, 10ul, 999ul, 1000ul, 1ul, 4294967295ul, 4294967296ul})
      ASSERT_EQ(counter.Text(value), fresh(value, width)) << value;
  }
}

// A short name is padded so that the banner starts in a fixed column. The second name is longer
// than that column allows and is written whole, moving the rest to the right.
TEST(ListingTitleTest, NamePaddedThenBannerDateAndTimeWithLeadingZeros) {
  EXPECT_EQ(BuildListingTitle("prog.asm", {1995, 3, 7, 9, 5}),
            "prog.asm            " "   Assembled with TARN   " "03/07/1995  09:05  PAGE ");
  EXPECT_EQ(BuildListingTitle("a_rather_long_name.asm", {2026, 12, 22, 23, 59}),
            "a_rather_long_name.asm   Assembled with TARN   12/22/2026  23:59  PAGE ");
}

// The first line is empty where later pages have a form feed. A subheader that was not set still
// takes its line.
TEST_F(ListingTest, FirstHeadingHasNoFormFeed) {
  Make(false);
  writer_->SetHeader("Port toggle");
  ASSERT_TRUE(writer_->WriteFirstHeading());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", kTitle + "1", "Port toggle", "", ""}));
}

TEST_F(ListingTest, CodeLinesWithAndWithoutTheCycleColumn) {
  struct Case {
    bool cycles;
    std::vector<uint8_t> bytes;
    bool instruction;
    std::vector<std::string> expected;
  };
  // Bytes go four to a line, so ten of them make lines of 4, 4 and 2. The cycle column is five
  // characters wide, and data leaves it blank so that the bytes stay aligned.
  const Case cases[] = {
      {true, {0xA6, 0x01}, true, {" 0200 [02] A601         1   LDA #1"}},
      {false, {0xA6, 0x01}, true, {" 0200 A601         1   LDA #1"}},
      {true, {0xCD, 0x03, 0x00}, true, {" 0200 [07] CD0300       1   LDA #1"}},
      {true, {0x42}, true, {" 0200 [11] 42           1   LDA #1"}},
      // Data bytes get no cycle value; bytes past the fourth continue below.
      {true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false,
       {" 0200      01020304     1   LDA #1", "           05060708 ", "           090A "}},
      {false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false,
       {" 0200 01020304     1   LDA #1", "      05060708 ", "      090A "}},
      {false, {}, false, {" 0200              1   LDA #1"}},
  };
  for (const Case& c : cases) {
    Make(c.cycles);
    ASSERT_TRUE(writer_->WriteFirstHeading());
    ASSERT_TRUE(Code(0x0200, c.bytes, c.instruction, " LDA #1"));
    EXPECT_EQ(Body(), c.expected);
    // LineNumber is the number the next line will get: 2 after one source line, even when that
    // line took three rows.
    EXPECT_EQ(writer_->LineNumber(), 2) << "continuation lines carry no number";
  }
}

TEST_F(ListingTest, PlainLinesAndMacroCallLinesPutTheSourceInTheSameColumn) {
  for (const bool cycles : {false, true}) {
    Make(cycles);
    ASSERT_TRUE(writer_->WriteFirstHeading());
    ASSERT_TRUE(Code(0x0210, {0x9D}, true, " NOP"));
    ASSERT_TRUE(Plain("* comment"));
    ASSERT_TRUE(Plain(" DELAY 5", true, 0x0211));
    const std::string cyc = cycles ? "[02] " : "";
    const std::string blank = cycles ? "     " : "";
    EXPECT_EQ(Body(), (std::vector<std::string>{
                          " 0210 " + cyc + "9D           1   NOP",
                          "              " + blank + "     2  * comment",
                          " 0211 macro   " + blank + "     3   DELAY 5",
                      }));
    // The cycle column moves the source by five characters, from 23 to 28. Plain and macro lines
    // must pad by the same amount.
    EXPECT_EQ(Body()[0].find("NOP"), cycles ? 28u : 23u);
  }
}

// Line numbers of five digits and more widen their column: the line keeps
// its last character and its own line end.
TEST_F(ListingTest, LineNumbersFromTenThousandKeepTheWholeLine) {
  Make(false);
  // Large enough to keep everything on one page. A later heading would shift the body indexes
  // checked below.
  writer_->SetPageLength(100000);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  for (int i = 1; i < 9999; ++i) ASSERT_TRUE(Plain(" NOP"));
  ASSERT_TRUE(Plain(" NOP"));
  ASSERT_TRUE(Code(0x0200, {0x9D}, true, " NOP"));
  ASSERT_TRUE(Plain(" LDA\t#1"));
  ASSERT_TRUE(Plain(" END"));
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 10002u);
  EXPECT_EQ(body[9998], "                9999   NOP");
  EXPECT_EQ(body[9999], " 0200 9D        10000   NOP");
  // With five digits the source starts at column 23 instead of 22. The text before the tab then
  // ends at 27, and the tab still fills up to 32.
  EXPECT_EQ(body[10000], "                10001   LDA     #1");
  EXPECT_EQ(body[10001], "                10002   END");
}

TEST_F(ListingTest, DotLinesStayOutAndKeepTheLineNumber) {
  Make(false);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  ASSERT_TRUE(Plain(".IF DEBUG"));
  ASSERT_TRUE(Code(0x0200, {0x9D}, true, ".NOP"));
  ASSERT_TRUE(Plain(" END"));
  EXPECT_EQ(Body(), std::vector<std::string>{"                   1   END"});
}

TEST_F(ListingTest, TabsExpandToMultiplesOfTheTabWidth) {
  Make(false);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  // The source starts at column 22, so LOOP ends at 26 and the tab fills to 32; BRA ends at 35 and
  // the next tab fills to 40.
  ASSERT_TRUE(Plain("LOOP\tBRA\tLOOP"));
  // Tab stops count from the start of the listing line, not of the source.
  EXPECT_EQ(Body(), std::vector<std::string>{"                   1  LOOP      BRA     LOOP"});
}

TEST_F(ListingTest, LongLinesBreakAtTheLastSpaceNearTheWidth) {
  Make(false);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  const std::string prefix(22, '-');  // stands for the columns before the source
  // A space 5 columns before the width of 79: cut after it.
  ASSERT_TRUE(writer_->ListText(std::string(73, 'a') + " bbbbbbbbbbbb"));
  // A space just before the last nine columns is not used: cut hard.
  ASSERT_TRUE(writer_->ListText(std::string(69, 'c') + " " + std::string(21, 'd')));
  // The rest is indented by 29 and, being short, right-aligned to the width.
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        std::string(73, 'a') + " ",
                        std::string(79 - 12, ' ') + "bbbbbbbbbbbb",
                        std::string(69, 'c') + " ddddddddd",
                        std::string(79 - 12, ' ') + std::string(12, 'd'),
                    }));
}

TEST_F(ListingTest, ARestLongerThanAPageBreaksAgain) {
  Make(false);
  writer_->SetPageWidth(50);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  // The first line takes 50 characters and each full continuation 50-29 = 21. After three of
  // these, 113 are written and the last 7 are aligned to the right edge.
  ASSERT_TRUE(writer_->ListText(std::string(120, 'x')));
  const auto body = Body();
  const std::string middle = std::string(29, ' ') + std::string(21, 'x');
  EXPECT_EQ(body, (std::vector<std::string>{std::string(50, 'x'), middle, middle, middle,
                                            std::string(43, ' ') + std::string(7, 'x')}));
  // A width too narrow for the 29-column indent would never finish a line.
  writer_->SetPageWidth(20);
  // The width is raised to the smallest one that works, so the call returns, and the loop below
  // finds no line wider than the earlier 50.
  ASSERT_TRUE(writer_->ListText(std::string(200, 'y')));
  for (const auto& line : Lines()) EXPECT_LE(line.size(), 50u);
}

// Every width from the indent + 9 up is honoured: the last nine columns of
// a continuation line then lie past the indent, so each line takes at
// least one character of the rest. Narrower widths are taken as 38.
TEST_F(ListingTest, NarrowPagesDownToThirtyEightColumnsAreHonoured) {
  struct Case {
    int asked;
    std::size_t used;
  };
  for (const Case c : {Case{39, 39}, Case{38, 38}, Case{37, 38}, Case{10, 38}}) {
    SCOPED_TRACE(c.asked);
    Make(false);
    writer_->SetPageWidth(c.asked);
    ASSERT_TRUE(writer_->WriteFirstHeading());
    const std::size_t perContinuation = c.used - 29;
    // Sized to fill the first line and one continuation and leave five characters. For 39 columns
    // that is 39+10+5 = 54.
    ASSERT_TRUE(writer_->ListText(std::string(c.used + perContinuation + 5, 'x')));
    EXPECT_EQ(Body(), (std::vector<std::string>{std::string(c.used, 'x'),
                                                std::string(29, ' ') + std::string(perContinuation, 'x'),
                                                std::string(c.used - 5, ' ') + std::string(5, 'x')}));
  }
}

// A page length of 10 leaves 10-8 = 2 lines under each heading, so five texts spread over three
// pages as 2, 2 and 1.
TEST_F(ListingTest, PagesHoldTheirHeadingAndPageLengthMinusEightLines) {
  Make(false);
  writer_->SetPageLength(10);
  writer_->SetHeader("HEAD");
  ASSERT_TRUE(writer_->WriteFirstHeading());
  writer_->SetSubheader("SUB");  // from the next heading on
  for (const char* text : {"one", "two", "three", "four", "five"}) ASSERT_TRUE(writer_->ListText(text));
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "", kTitle + "1", "HEAD", "", "", "one", "two",
                         "\f", kTitle + "2", "HEAD", "SUB", "", "three", "four",
                         "\f", kTitle + "3", "HEAD", "SUB", "", "five",
                     }));
}

TEST_F(ListingTest, TheRestOfABrokenLineMayStartTheNextPage) {
  Make(false);
  writer_->SetPageLength(9);  // a heading and one more line per page
  writer_->SetPageWidth(40);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  // 42 characters do not fit in 40 columns, so the line is cut after its space at index 35. The
  // one line of the first page is then used up, and the rest must trigger a heading before it is
  // written.
  ASSERT_TRUE(writer_->ListText(std::string(35, 'a') + " bbbbbb"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "", kTitle + "1", "", "", "", std::string(35, 'a') + " ",
                         "\f", kTitle + "2", "", "", "", std::string(34, ' ') + "bbbbbb",
                     }));
}

TEST_F(ListingTest, PageForcesAHeadingAndAnEmptyLine) {
  Make(false);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  ASSERT_TRUE(writer_->ListText("before"));
  // The page is forced before the PAGE line itself is listed, so that line appears on the new
  // page. It is number 1 because ListText uses no line numbers.
  ASSERT_TRUE(writer_->ForceNewPage());
  ASSERT_TRUE(Plain(" PAGE"));
  EXPECT_EQ(Body(), (std::vector<std::string>{"before", "\f", kTitle + "2", "", "", "", "",
                                              "                   1   PAGE"}));
}

TEST_F(ListingTest, CycleAdderSumsTheShownValues) {
  Make(true);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  ASSERT_TRUE(Code(0x0200, {0x9D}, true, " NOP"));  // before the adder: not counted
  writer_->CycleAdderOn();
  ASSERT_TRUE(Code(0x0201, {0xA6, 0x05}, true, " LDA #5"));
  ASSERT_TRUE(Code(0x0203, {0x42}, true, " MUL"));
  ASSERT_TRUE(Code(0x0204, {0x01, 0x02}, false, " DB 1,2"));  // data: no value
  ASSERT_TRUE(Code(0x0206, {0x9D}, true, ".NOP"));  // left out of the listing, still counted
  ASSERT_TRUE(writer_->CycleAdderOff());
  ASSERT_TRUE(Code(0x0207, {0x9D}, true, " NOP"));  // after: not counted
  // The total is 2+11+2 = 15 from LDA, MUL and the unlisted NOP. Four lines were listed before it,
  // so it is at index 4.
  EXPECT_EQ(Body()[4], "TOTAL CYCLES = 15 decimal");
}

TEST_F(ListingTest, SymbolTableAndFatalErrorLines) {
  Make(false);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  ASSERT_TRUE(writer_->WriteSymbolTable({{"LOOP", 0x0205}, {"LOOP:0002", 0x0210}, {"TEMP", 0x00E0}}));
  ASSERT_TRUE(writer_->WriteFatalError("error 12 Duplicate label."));
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        "", " Symbol Table ", "",
                        "LOOP             0205", "LOOP:0002        0210", "TEMP             00E0",
                        " ***** FATAL ERROR ***** ASSEMBLY ABORTED *****",
                        "error 12 Duplicate label.",
                    }));
  Make(false);
  // No heading is written this time, so an empty file shows that an empty table adds nothing, not
  // even its title. Body could not be used here, as it erases five lines.
  ASSERT_TRUE(writer_->WriteSymbolTable({}));
  EXPECT_TRUE(Lines().empty()) << "no labels, no table";
}

TEST_F(ListingTest, NolistStopsEverythingUntilList) {
  Make(false);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  writer_->SetListingOn(false);
  ASSERT_TRUE(Plain(" NOLIST"));
  ASSERT_TRUE(Code(0x0200, {0x9D}, true, " NOP"));
  ASSERT_TRUE(writer_->ForceNewPage());
  writer_->SetListingOn(true);
  ASSERT_TRUE(Plain(" LIST"));
  EXPECT_EQ(Body(), std::vector<std::string>{"                   1   LIST"});
  // Turning the listing off silences the symbol table and the fatal error lines too, which is why
  // the body stays at one line.
  writer_->SetListingOn(false);
  ASSERT_TRUE(writer_->WriteSymbolTable({{"LOOP", 0x0205}}));
  ASSERT_TRUE(writer_->WriteFatalError("error 6 Undefined label."));
  EXPECT_EQ(Body().size(), 1u);
  ASSERT_TRUE(writer_->Finish());
}

TEST_F(ListingTest, FailedWriteIsReportedAndTheFileIsDropped) {
  Make(false, 200);
  ASSERT_TRUE(writer_->WriteFirstHeading());
  bool allOk = true;
  // Plain comes first in the condition, so all ten lines are sent even after one has failed. The
  // test does not fix which call reports the failure.
  for (int i = 0; i < 10; ++i) allOk = Plain("* a comment line") && allOk;
  EXPECT_FALSE(allOk);
  // Finish must report the earlier failure and leave the sink empty. The sink is read afterwards,
  // so the writer has to keep it alive past Finish.
  EXPECT_FALSE(writer_->Finish());
  EXPECT_TRUE(sink_->Bytes().empty());
}

}  // namespace
}  // namespace tarn
