// What one batch assembly leaves next to its source: the listing, the debug
// map and the object files, byte for byte where the format is fixed.

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "workbench/batch_assemble.h"

namespace tarn::testing {
namespace {

using namespace std::string_literals;

const std::string kMapHeader = "Quenbrookvantrels Map File\x1A"s;

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class BatchOutputsTest : public BatchFolderTest {
 protected:
  // The map records after the header, count and file table.
  std::string MapRecords(const std::string& name, std::size_t tableBytes) const {
    // tableBytes counts the file count byte and each name with its zero byte, so 1 + 5 + 1 = 7 for
    // m.asm. A map that ends before the records makes substr throw, which fails the test.
    return Read(name).substr(kMapHeader.size() + 2 + tableBytes);
  }
};

TEST_F(BatchOutputsTest, GoldenListing) {
  Write("golden.asm", Dos({
                          "* Golden listing",
                          " HEADER \"Golden test\"",
                          " PAGELENGTH !20",
                          "TWO EQU 2",
                          " MACRO INCR",
                          " INC %1",
                          "$MACROEND",
                          " ORG $0200",
                          "START LDA #TWO",
                          " INCR $E0",
                          " DB 1,2,3,4,5,6,7,8,9",
                          ".NOP",
                          " CYCLE_ADDER_ON",
                          "AGAIN BRA START ; a comment long enough to make this line run past the page width",
                          " BRSET 0,$E0,AGAIN",
                          " CYCLE_ADDER_OFF",
                          " PAGE",
                          " NOP",
                          " END",
                      }));
  AssemblerOptions options;
  // With cycles on, the listing shows them in brackets. Only the lines between CYCLE_ADDER_ON and
  // CYCLE_ADDER_OFF are added up: 3 for BRA and 5 for BRSET give the 8 in the total, without the 2
  // of LDA and of the last NOP.
  options.cycles = true;
  ASSERT_EQ(Assemble("golden.asm", options), "");
  const std::string title = "golden.asm             Assembled with TARN   03/07/2026  09:05  PAGE ";
  EXPECT_EQ(Read("golden.lst"),
            Dos({
                "",
                title + "1",
                "Golden test",
                "",
                "",
                "                        1  * Golden listing",
                " 0200                   2   HEADER \"Golden test\"",
                " 0200                   3   PAGELENGTH !20",
                " 0200                   4  TWO EQU 2",
                " 0200                   5   MACRO INCR",
                "                        6   INC %1",
                " 0200                   7  $MACROEND",
                " 0200                   8   ORG $0200",
                " 0200 [02] A602         9  START LDA #TWO",
                " 0202 macro            10   INCR $E0",
                " 0204      01020304    11   DB 1,2,3,4,5,6,7,8,9",
                "           05060708 ",
                "\f",
                title + "2",
                "Golden test",
                "",
                "",
                "           09 ",
                " 020E                  12   CYCLE_ADDER_ON",
                " 020E [03] 20F0        13  AGAIN BRA START ; a comment long enough to make ",
                std::string(46, ' ') + "this line run past the page width",
                " 0210 [05] 00E0FB      14   BRSET 0,$E0,AGAIN",
                "TOTAL CYCLES = 8 decimal",
                " 0213                  15   CYCLE_ADDER_OFF",
                "\f",
                title + "3",
                "Golden test",
                "",
                "",
                "",
                " 0213                  16   PAGE",
                " 0213 [02] 9D          17   NOP",
                " 0214                  18   END",
                "",
                " Symbol Table ",
                "",
                "AGAIN            020E",
                "START            0200",
                "TWO              0002",
            }));
  // The line left out of the listing is still in the object.
  EXPECT_EQ(Read("golden.s19"),
            "S1130200A6023CE00102030405060708099D20F04C\r\nS107021000E0FB9D6E\r\nS9030000FC\r\n");
}

TEST_F(BatchOutputsTest, MapExamplesByteForByte) {
  Write("nop.asm", " NOP\r\n");
  ASSERT_EQ(Assemble("nop.asm"), "");
  // A record holds the address low byte first, the file number, the line number high byte first
  // and a label ended by a zero byte. Without ORG the address is 0200.
  EXPECT_EQ(Read("nop.map"), kMapHeader + "\x00\x01\x01nop.asm\x00"s + "\x00\x02\x00\x00\x01\x00\x01\x00"s);

  Write("m.asm", Dos({"FIVE EQU 5", " ORG $0205", "LOOP BRA LOOP", "ALONE", " NOP"}));
  ASSERT_EQ(Assemble("m.asm"), "");
  EXPECT_EQ(Read("m.map").substr(kMapHeader.size(), 9), "\x00\x04\x01m.asm\x00"s);
  // The literals are split before FIVE and ALONE because F and A are hex digits and would be read
  // as part of the escape before them. LOOP is at 0205 and its BRA takes two bytes; ALONE and NOP
  // share 0207, as a label alone emits nothing. The ORG line gets no record.
  EXPECT_EQ(MapRecords("m.map", 7),
            "\x05\x00\x00\x00\x00\x00\x00" "FIVE\x00"s           // labelled EQU: file 0
            "\x05\x02\x00\x00\x01\x00\x03LOOP\x00"s              // labelled instruction
            "\x07\x02\x00\x00\x00\x00\x00" "ALONE\x00"s          // label alone: file 0
            "\x07\x02\x00\x00\x01\x00\x05\x00"s);                // plain instruction
}

TEST_F(BatchOutputsTest, IncludeFilesAreNumberedInTheOrderMet) {
  Write("a.inc", " NOP\r\n");
  Write("b.inc", "\r\n RTS\r\n");
  Write("main.asm", Dos({" INCLUDE \"a.inc\"", " INCLUDE 'b.inc'", " INCLUDE \"a.inc\"", " SWI"}));
  ASSERT_EQ(Assemble("main.asm"), "");
  // Each INCLUDE statement adds an entry, so a.inc stands twice, as files 2 and 4, while main.asm
  // is file 1.
  const std::string table = "\x04main.asm\x00" "a.inc\x00" "b.inc\x00" "a.inc\x00"s;
  EXPECT_EQ(Read("main.map").substr(kMapHeader.size() + 2, table.size()), table);
  EXPECT_EQ(MapRecords("main.map", table.size()),
            "\x00\x02\x00\x00\x02\x00\x01\x00"s    // a.inc line 1
            "\x01\x02\x00\x00\x03\x00\x02\x00"s    // b.inc line 2
            "\x02\x02\x00\x00\x04\x00\x01\x00"s    // the second a.inc, file 4
            "\x03\x02\x00\x00\x01\x00\x04\x00"s);  // main line 4
  EXPECT_EQ(Read("main.s19"), "S10702009D819D83B8\r\nS9030000FC\r\n");
}

TEST_F(BatchOutputsTest, MacroExpansionsShownOrHidden) {
  Write("mac.asm", Dos({" MACRO TWICE", "HERE INCA", " BRA HERE", "$MACROEND", "GO TWICE", " NOP"}));
  struct Case {
    bool shown;
    std::string records;
    bool bodyListed;
  };
  const Case cases[] = {
      {false,
       "\x00\x02\x00\x00\x01\x00\x05GO\x00"s      // the labelled call line
       "\x03\x02\x00\x00\x01\x00\x06\x00"s,        // NOP
       false},
      {true,
       "\x00\x02\x00\x00\x01\x00\x05GO\x00"s
       "\x00\x02\x00\x00\x01\x00\x05HERE\x00"s     // the label as written, the call's line
       "\x01\x02\x00\x00\x01\x00\x05\x00"s
       "\x03\x02\x00\x00\x01\x00\x06\x00"s,
       true},
  };
  for (const Case& c : cases) {
    AssemblerOptions options;
    options.macrosShown = c.shown;
    ASSERT_EQ(Assemble("mac.asm", options), "");
    EXPECT_EQ(MapRecords("mac.map", 9), c.records) << c.shown;
    const std::string listing = Read("mac.lst");
    EXPECT_NE(listing.find(" 0200 macro        5  GO TWICE\r\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find(" 0200 4C           6  HERE INCA  \r\n") != std::string::npos, c.bodyListed)
        << listing;
    EXPECT_EQ(Read("mac.s19"), "S10702004C20FD9DF0\r\nS9030000FC\r\n");
  }
}

TEST_F(BatchOutputsTest, IncludeLinesListedOnlyWhenAsked) {
  Write("defs.inc", "* from the include\r\nK EQU 3\r\n EJECT\r\n");
  Write("inc.asm", Dos({" INCLUDE \"defs.inc\"", " LDA #K"}));
  for (const bool shown : {false, true}) {
    AssemblerOptions options;
    options.includesShown = shown;
    ASSERT_EQ(Assemble("inc.asm", options), "");
    const std::string listing = Read("inc.lst");
    EXPECT_EQ(listing.find("* from the include") != std::string::npos, shown) << listing;
    // K comes from the include, so A603 proves that a hidden file is still assembled. The listing
    // number is left out of the search because it changes when the included lines are listed.
    EXPECT_NE(listing.find(" 0200 A603"), std::string::npos) << listing;
    // A hidden EJECT starts no page either.
    EXPECT_EQ(listing.find('\f') != std::string::npos, shown) << listing;
  }
}

// Both object formats carry the same bytes; the srecord tools check every
// record and compare the two.
TEST_F(BatchOutputsTest, ObjectFormatsAgreeAndPassTheSrecordTools) {
  std::vector<std::string> lines = {" ORG $0200"};
  // The digits of 90 - i follow a $, so they are read as hexadecimal: $90 down to $51, each one
  // byte. Forty lines of two bytes fill 0200 to 024F.
  for (int i = 0; i < 40; ++i) lines.push_back(" DB " + std::to_string(i) + ",$" + std::to_string(90 - i));
  // RMB leaves 0250 to 0252 unwritten, so LDA TOP,X begins a record at 0253; its three bytes, two
  // of address and one of checksum give the 06 in S1060253.
  lines.insert(lines.end(), {" RMB 3", "TOP LDA TOP,X", " ORG $0300", " DW $1234,TOP", " ORG $03FE", " DW $0200"});
  Write("both.asm", Dos(lines));
  AssemblerOptions hex;
  hex.objectKind = 'h';
  ASSERT_EQ(Assemble("both.asm"), "");
  ASSERT_EQ(Assemble("both.asm", hex), "");
  EXPECT_EQ(Shell("srec_info both.s19"), 0);
  EXPECT_EQ(Shell("srec_info both.hex -intel"), 0);
  EXPECT_EQ(Shell("srec_cmp both.s19 both.hex -intel"), 0);
  // 80 bytes in five full records, the gap of RMB, then the short ones.
  const std::string s19 = "\r\n" + Read("both.s19");
  for (const char* head : {"S1130200", "S1130210", "S1130220", "S1130230", "S1130240", "S1060253", "S1070300",
                           "S10503FE"}) {
    // The CR LF put before the text and before each head makes a match count only at the start of
    // a record, the first one included.
    EXPECT_NE(s19.find(std::string("\r\n") + head), std::string::npos) << head;
  }
  EXPECT_EQ(Read("both.hex").substr(Read("both.hex").size() - 13), ":00000001FF\r\n");
}

TEST_F(BatchOutputsTest, FailedAssemblyLeavesWellFormedMapAndNoObject) {
  Write("fail.asm", Dos({" NOP", "L1 NOP", " LDA UNKNOWN", " NOP"}));
  EXPECT_EQ(Assemble("fail.asm"), "fail.asm:3: error  first parameter unknown.\n");
  EXPECT_EQ(exitCode_, 1);
  EXPECT_FALSE(Exists("fail.s19"));
  EXPECT_EQ(MapRecords("fail.map", 10),
            "\x00\x02\x00\x00\x01\x00\x01\x00"s "\x01\x02\x00\x00\x01\x00\x02L1\x00"s);
  EXPECT_EQ(Read("fail.map").substr(kMapHeader.size(), 2), "\x00\x02"s);
  const std::string listing = Read("fail.lst");
  EXPECT_NE(listing.find(" ***** FATAL ERROR ***** ASSEMBLY ABORTED *****\r\nerror  first parameter unknown.\r\n"),
            std::string::npos);
  EXPECT_EQ(listing.find("Symbol Table"), std::string::npos);

  // Stopped in pass 1: the map is its header and a zero count.
  Write("dup.asm", Dos({"X NOP", "X NOP"}));
  EXPECT_EQ(Assemble("dup.asm"), "dup.asm:2: error 12 Duplicate label.\n");
  EXPECT_EQ(Read("dup.map"), kMapHeader + "\x00\x00"s);
  EXPECT_FALSE(Exists("dup.s19"));
}

// SOURCE_DATE_EPOCH fixes the listing's date; anything that is not a
// time the date can show leaves the clock in charge.
TEST(SourceDateEpoch, GivesTheListingDateOrNothing) {
  struct EpochCase {
    const char* text;
    std::optional<std::array<int, 5>> date;  // year, month, day, hour, minute
  };
  // 253402300799 is the last second of year 9999, so one second more is refused. Text with a minus
  // sign or a trailing letter is refused whole, not read up to the bad character.
  const EpochCase cases[] = {
      {"1772874300", std::array{2026, 3, 7, 9, 5}},
      {"0", std::array{1970, 1, 1, 0, 0}},
      {"253402300799", std::array{9999, 12, 31, 23, 59}},
      {"253402300800", std::nullopt},       // year 10000
      {"67768036191676799", std::nullopt},  // the largest year the C library gives
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"12x", std::nullopt},
  };
  for (const EpochCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ListingClockTime> time = ClockFromEpochText(c.text);
    ASSERT_EQ(time.has_value(), c.date.has_value());
    if (!time) continue;
    EXPECT_EQ((std::array{time->year, time->month, time->day, time->hour, time->minute}), *c.date);
  }
  // getenv gives a null pointer for a variable that is not set.
  EXPECT_FALSE(ClockFromEpochText(nullptr));
}

}  // namespace
}  // namespace tarn::testing
