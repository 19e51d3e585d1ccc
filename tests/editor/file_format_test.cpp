/*
 * Checks both directions between a file's bytes and the editor's lines. FileDecoder takes bytes in
 * pieces of any size, hands each finished line to a callback and remembers the line end style it
 * met; Finish has to follow the last piece. The other way, AppendLineChars writes the characters
 * of a line, while LineEndText and FileEndText say what goes between the lines and after the last
 * one. The round trip test joins the two.
 */
#include "editor/file_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace {

// What one run of the decoder gave: the lines in order, the style to save with, and whether the
// last line had a line end of its own.
struct Decoded {
  std::vector<std::string> lines;
  LineEndStyle style;
  bool endedWithLineEnd = false;
};

// Feeds the bytes in pieces of `piece` bytes, as the 4096-byte transfer
// buffer does, so that line ends split across pieces are covered too.
Decoded Decode(const std::string& bytes, std::size_t piece = 4096, int tabSize = 8) {
  Decoded out;
  FileDecoder decoder(tabSize, [&](std::string_view line) {
    out.lines.emplace_back(line);
    // True asks for more lines; false would stop the decoder.
    return true;
  });
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    decoder.Feed(std::string_view(bytes).substr(at, piece));
  // Delivers a last line that has no line end, so the style and the end flag are read only after
  // it.
  decoder.Finish();
  out.style = decoder.Style();
  out.endedWithLineEnd = decoder.EndedWithLineEnd();
  return out;
}

using Lines = std::vector<std::string>;

// The first line end decides the style. After CR LF, a lone LF is text ("B\nC"); after LF alone, a
// CR in front of an LF is text ("B\r"). Without a line end, a Ctrl-Z makes it a DOS file. Nothing
// behind the Ctrl-Z is read.
TEST(FileDecoderTest, LinesAndLineEnds) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
    bool dos;
  };
  const Case cases[] = {
      {"CR LF", "A\r\nB\r\n", {"A", "B"}, true},
      {"CR LF without a final line end", "A\r\nB", {"A", "B"}, true},
      {"LF alone", "A\nB\n", {"A", "B"}, false},
      {"empty lines", "A\n\n\nB", {"A", "", "", "B"}, false},
      {"lone CR in a DOS file", "A\rB\r\nC\r\n", {"A\rB", "C"}, true},
      {"lone LF in a DOS file", "A\r\nB\nC\r\n", {"A", "B\nC"}, true},
      {"CR before LF in a Linux file", "A\nB\r\nC\n", {"A", "B\r", "C"}, false},
      {"Ctrl-Z ends the text", "A\r\nB\r\n\x1A" "C\r\nD", {"A", "B"}, true},
      {"Ctrl-Z inside a line", "AB\x1A" "CD\r\n", {"AB"}, true},
      {"one line, Ctrl-Z", "A\x1A", {"A"}, true},
      {"one line, nothing else", "A", {"A"}, false},
      {"empty file", "", {}, false},
      {"a lone line end", "\r\n", {""}, true},
  };
  for (const Case& c : cases) {
    // Pieces of one byte part every CR from its LF, so the decoder must remember a CR from one
    // Feed to the next.
    for (std::size_t piece : {std::size_t{4096}, std::size_t{1}, std::size_t{2}}) {
      const Decoded d = Decode(c.bytes, piece);
      EXPECT_EQ(d.lines, c.lines) << c.what << " piece " << piece;
      EXPECT_EQ(d.style.dosLineEnds, c.dos) << c.what << " piece " << piece;
    }
  }
}

TEST(FileDecoderTest, LinuxFilesRememberTheirFinalLineEnd) {
  EXPECT_TRUE(Decode("A\nB\n").style.finalLineEnd);
  // finalLineEnd is kept for LF files only, so that a save can repeat it. endedWithLineEnd is told
  // for both kinds.
  EXPECT_FALSE(Decode("A\nB").style.finalLineEnd);
  EXPECT_FALSE(Decode("A\r\nB\r\n").style.finalLineEnd);  // DOS files get the Part's ending
  EXPECT_TRUE(Decode("A\r\nB\r\n").endedWithLineEnd);
  EXPECT_FALSE(Decode("A\r\nB").endedWithLineEnd);
}

TEST(FileDecoderTest, LongLinesAreCutAfter199CharactersAndLoseNothing) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> pieces;
  };
  const Case cases[] = {
      {199, {199}}, {200, {199, 1}}, {398, {199, 199}}, {399, {199, 199, 1}}, {450, {199, 199, 52}},
  };
  for (const Case& c : cases) {
    for (const char* end : {"\r\n", "\n"}) {
      // Neither 7 nor 200 divides evenly into 199, so the cuts fall inside pieces and not at their
      // edges.
      for (std::size_t piece : {std::size_t{4096}, std::size_t{7}, std::size_t{200}}) {
        std::string line;
        // The letters repeat every 26 characters, so a character lost or doubled at a cut shows in
        // the joined text.
        for (std::size_t i = 0; i < c.length; ++i) line += static_cast<char>('a' + i % 26);
        const Decoded d = Decode(line + end + "END" + end, piece);
        // The one extra line is "END". With exactly 199 characters this also proves that a full
        // line leaves no empty line behind it.
        ASSERT_EQ(d.lines.size(), c.pieces.size() + 1) << c.length << " piece " << piece;
        std::string joined;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
          EXPECT_EQ(d.lines[i].size(), c.pieces[i]) << c.length;
          joined += d.lines[i];
        }
        EXPECT_EQ(joined, line);
        EXPECT_EQ(d.lines.back(), "END");
      }
    }
  }
}

TEST(FileDecoderTest, ALongLastLineWithoutLineEndIsCutToo) {
  const Decoded d = Decode("A\n" + std::string(450, 'q'), 100);
  // The lines are "A" and then 199, 199 and 52 characters; the last comes out in Finish.
  ASSERT_EQ(d.lines.size(), 4u);
  EXPECT_EQ(d.lines[3], std::string(52, 'q'));
  EXPECT_FALSE(d.endedWithLineEnd);
}

// A tab fills up to the next tab stop, with at least one blank: after eight characters it gives
// eight. After 185 characters it gives seven, and Q stands in column 193. Text that expansion
// pushes past column 200 is dropped and not carried to a new line: 16 blanks leave room for 184 of
// the 197 letters.
TEST(FileDecoderTest, TabsBecomeBlanksWithin200Columns) {
  struct Case {
    std::string line;
    std::string expected;
    int tabSize;
  };
  const Case cases[] = {
      {"A\tB", "A       B", 8},
      {"\tX", "        X", 8},
      {"LOOP\tBRA\tLOOP", "LOOP    BRA     LOOP", 8},
      {"A\tB", "A   B", 4},
      {"12345678\tX", "12345678        X", 8},
      {std::string(195, 'z') + "\tQ", std::string(195, 'z'), 8},  // stop at column 201
      {std::string(185, 'z') + "\tQ", std::string(185, 'z') + "       Q", 8},
      {"\t\t" + std::string(197, 'v'), std::string(16, ' ') + std::string(184, 'v'), 8},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.line + "\r\n", 4096, c.tabSize);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0], c.expected) << c.line;
  }
}

TEST(FileDecoderTest, ASinkThatRefusesStopsTheReading) {
  int taken = 0;
  // The callback accepts the first line and refuses the second. The decoder must then stay
  // stopped, so the later Feed may not call it again and the count remains 2.
  FileDecoder decoder(8, [&](std::string_view) { return ++taken < 2; });
  EXPECT_FALSE(decoder.Feed("A\nB\nC\nD\n"));
  EXPECT_TRUE(decoder.Stopped());
  EXPECT_FALSE(decoder.Feed("E\n"));
  EXPECT_EQ(taken, 2);
}

std::string Encoded(std::string_view chars, bool compress, int tabSize = 8) {
  std::string out;
  AppendLineChars(out, chars, compress, tabSize);
  return out;
}

TEST(LineEncodingTest, TrailingBlanksAreNeverWritten) {
  EXPECT_EQ(Encoded("LDA  #1    ", false), "LDA  #1");
  EXPECT_EQ(Encoded("     ", false), "");
  // Trailing blanks do not count towards the length.
  EXPECT_EQ(TrimmedLength("AB  "), 2);
}

// A run of two or more blanks becomes a tab for each stop it reaches; with a tab size of 8 the
// stops are columns 9, 17 and so on. In "12345678  X" the blanks stand in columns 9 and 10 and do
// not reach 17, so they stay.
TEST(LineEncodingTest, CompressionPutsTabsAtTabStops) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const Case cases[] = {
      {"A       B", "A\tB"},              // the blanks reach column 9
      {"        X", "\tX"},
      {"A               B", "A\t\tB"},    // two stops
      {"LOOP    BRA     LOOP", "LOOP\tBRA\tLOOP"},
      {"A B", "A B"},                      // a single blank stays
      {"ABCDEFG B", "ABCDEFG B"},          // one blank before the stop stays
      {"AB  C", "AB  C"},                  // a run that reaches no stop stays
      {"A       ", "A"},                   // trailing blanks are not written
      {"12345678  X", "12345678  X"},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded(c.line, true), c.expected) << c.line;
  EXPECT_EQ(Encoded("A       B", false), "A       B");
}

// The source comes back exactly because each of its tabs stands for at least two blanks (3, 5 and
// 4). A tab worth one blank would return as a blank.
TEST(LineEncodingTest, TabsRoundTripThroughCompression) {
  const std::string source = "LABEL\tLDA\t#$10\t; comment\r\n";
  const Decoded d = Decode(source);
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_EQ(Encoded(d.lines[0], true) + "\r\n", source);
}

// In the inner pair the first flag chooses CR LF or LF, and the second asks for a final LF; the
// outer flag marks a device. The final LF comes from FileEndText, as line ends only go between
// lines.
TEST(LineEncodingTest, WhatEndsTheLinesAndTheFile) {
  EXPECT_EQ(LineEndText({true, false}), "\r\n");
  EXPECT_EQ(LineEndText({false, true}), "\n");
  EXPECT_EQ(FileEndText({{true, false}, false}), std::string_view("\x1A", 1));
  EXPECT_EQ(FileEndText({{true, false}, true}), "");  // a device gets no Ctrl-Z
  EXPECT_EQ(FileEndText({{false, true}, false}), "\n");
  EXPECT_EQ(FileEndText({{false, false}, false}), "");
}

}  // namespace
}  // namespace tarn
