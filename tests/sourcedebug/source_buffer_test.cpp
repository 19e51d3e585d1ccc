// The sliding source buffer: line ends of every kind, and files far larger
// than the 50,000-byte stretch keep their line numbers through every slide.
#include "sourcedebug/source_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "map_bytes.h"

namespace zev {
namespace {

using testing::TempDir;

// The stream is a temporary, so it is flushed and closed at the end of its statement and the whole
// file is on disk before the path goes to Open. Binary mode keeps CR, LF and 0x1A exactly as the
// test spells them.
std::filesystem::path WriteText(const TempDir& dir, const std::string& name, const std::string& text) {
  const auto file = dir.path() / name;
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

std::vector<std::string> Shown(SourceBuffer& buffer, int count) {
  std::vector<std::string> texts;
  for (const auto& line : buffer.LinesFromTop(count)) texts.push_back(line ? *line : "<none>");
  return texts;
}

// "L000001 ..." padded so that lines differ in length and slides fall
// anywhere inside a line.
std::string NumberedLine(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "L%06d", n);
  return std::string(text) + std::string(static_cast<std::size_t>(n % 23), '.');
}

// The last line gets its end too, so the number of line ends equals the number of lines.
std::string NumberedFile(int lines, const std::string& end) {
  std::string text;
  for (int n = 1; n <= lines; ++n) text += NumberedLine(n) + end;
  return text;
}

struct LineEndCase {
  const char* name;
  std::string text;
};

TEST(SourceBufferLines, EveryLineEndStyleGivesTheSameLines) {
  // In the mixed case LF CR is two ends, not a pair: LF closes "two" and CR closes an empty line.
  // Read as one end it would give three lines instead of four.
  const std::vector<LineEndCase> cases{
      {"CR LF", "one\r\ntwo\r\n\r\nfour\r\n"},
      {"LF only", "one\ntwo\n\nfour\n"},
      {"CR only", "one\rtwo\r\rfour\r"},
      {"mixed", "one\r\ntwo\n\rfour\r\n"},
      {"no end on the last line", "one\ntwo\n\nfour"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SourceBuffer buffer;
    ASSERT_TRUE(buffer.Open(WriteText(dir, "f.asm", c.text)));
    EXPECT_EQ(buffer.TotalLines(), 4);
    // One line more than the file holds is asked for, so the fifth entry proves that nothing
    // follows "four".
    EXPECT_EQ(Shown(buffer, 5), (std::vector<std::string>{"one", "two", "", "four", "<none>"}));
    EXPECT_EQ(buffer.TopTo(4), 4);
    EXPECT_EQ(Shown(buffer, 1), std::vector<std::string>{"four"});
    EXPECT_TRUE(buffer.TopUp());
    EXPECT_TRUE(buffer.TopUp());
    EXPECT_EQ(Shown(buffer, 2), (std::vector<std::string>{"two", ""}));
  }
}

TEST(SourceBufferLines, EndOfFileMarkIsNoLineAndTopStopsAtTheEnd) {
  TempDir dir;
  SourceBuffer buffer;
  ASSERT_TRUE(buffer.Open(WriteText(dir, "dos.asm", "a\r\nb\r\n\x1A")));
  EXPECT_EQ(buffer.TotalLines(), 2);
  // The walk ends on the part after the last line end.
  EXPECT_EQ(buffer.TopTo(100), 3);
  EXPECT_FALSE(buffer.TopDown());
  buffer.TopTo(1);
  EXPECT_FALSE(buffer.TopUp());
}

TEST(SourceBufferLines, MissingFileOrFolderOpensNothing) {
  TempDir dir;
  SourceBuffer buffer;
  EXPECT_FALSE(buffer.Open(dir.path() / "absent.asm"));
  EXPECT_FALSE(buffer.Open(dir.path()));
  EXPECT_FALSE(buffer.IsOpen());
  // With nothing open the buffer still answers with the one entry asked for, and that entry has no
  // value.
  EXPECT_EQ(Shown(buffer, 1), std::vector<std::string>{"<none>"});
}

class SourceBufferLargeFile : public ::testing::Test {
 protected:
  // Lines average 20 bytes with their CR LF, so the file is about 4,000,000 bytes, some 80
  // stretches long.
  static constexpr int kLines = 200000;
  void SetUp() override { ASSERT_TRUE(buffer.Open(WriteText(dir, "big.asm", NumberedFile(kLines, "\r\n")))); }

  void ExpectTop(int line) {
    // ASSERT_EQ leaves this helper only; the calling test goes on with its next step.
    ASSERT_EQ(buffer.TopLine(), line);
    const auto shown = Shown(buffer, 10);
    for (int i = 0; i < 10; ++i) {
      const int n = line + i;
      EXPECT_EQ(shown[static_cast<std::size_t>(i)], n <= kLines ? NumberedLine(n) : "<none>")
          << "row " << i << " under top " << line;
    }
  }

  // The folder is declared before the buffer, so it is destroyed after it and the file outlives
  // its reader.
  TempDir dir;
  SourceBuffer buffer;
};

TEST_F(SourceBufferLargeFile, ScrollsToTheEndAndBackWithTheRightNumbers) {
  EXPECT_EQ(buffer.TotalLines(), kLines);
  ExpectTop(1);
  EXPECT_EQ(buffer.TopTo(kLines + 5), kLines + 1);
  EXPECT_FALSE(buffer.StretchAtFileStart());
  ExpectTop(kLines + 1);
  // Back line by line across several slides of the stretch.
  for (int i = 0; i < 6000; ++i) ASSERT_TRUE(buffer.TopUp());
  // 6000 lines of about 20 bytes are some 120,000 bytes, more than two stretches. The top is now
  // 194001, and 5000 steps down bring it to 199001.
  ExpectTop(kLines + 1 - 6000);
  // Down again across the forward slides.
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(buffer.TopDown());
  ExpectTop(kLines + 1 - 1000);
  EXPECT_EQ(buffer.TopTo(123456), 123456);
  ExpectTop(123456);
  EXPECT_EQ(buffer.TopTo(1), 1);
  EXPECT_TRUE(buffer.StretchAtFileStart());
  ExpectTop(1);
}

TEST_F(SourceBufferLargeFile, WalkingBackToTheStartNeedsNoRestart) {
  buffer.TopTo(3000);
  while (buffer.TopUp()) {
  }
  ExpectTop(1);
  EXPECT_TRUE(buffer.StretchAtFileStart());
}

TEST(SourceBufferLines, FileOfTwoStretchesPagesToItsEndAndBack) {
  // About 120,000 bytes of LF-only lines.
  TempDir dir;
  const std::string text = NumberedFile(6000, "\n");
  ASSERT_GT(text.size(), 100000U);
  SourceBuffer buffer;
  ASSERT_TRUE(buffer.Open(WriteText(dir, "mid.asm", text)));
  const auto first = Shown(buffer, 10);
  // Pages as PgDn turns them: never past the last line.
  while (buffer.TopLine() < buffer.TotalLines())
    for (int i = 0; i < 10 && buffer.TopLine() < buffer.TotalLines() && buffer.TopDown(); ++i) {
    }
  EXPECT_EQ(Shown(buffer, 1), std::vector<std::string>{NumberedLine(6000)});
  while (buffer.TopLine() > 1)
    for (int i = 0; i < 10 && buffer.TopUp(); ++i) {
    }
  EXPECT_EQ(Shown(buffer, 10), first);
}

}  // namespace
}  // namespace zev
