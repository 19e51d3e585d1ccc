/*
 * Checks reading text line by line with a length limit, and reading whole files with a byte limit.
 * Each row of the table goes through AllLines, which calls ReadBoundedLine until it returns false,
 * and the collected lines are compared with the row. The file tests build their input in a
 * temporary folder and look at errno straight after each refusal, before another call can change
 * it.
 */
#include "platform/text_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace plat {
namespace {

std::vector<std::string> AllLines(std::string_view text, std::size_t keep, int textEnd = kNoTextEnd) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> lines;
  // A cut line must be consumed up to its end, or its rest would appear here as extra lines.
  std::string line;
  while (ReadBoundedLine(in, line, keep, textEnd)) lines.push_back(line);
  return lines;
}

struct LineCase {
  const char* name;
  std::string text;
  std::size_t keep;
  int textEnd;
  std::vector<std::string> lines;
};

class BoundedLines : public testing::TestWithParam<LineCase> {};

TEST_P(BoundedLines, KeepTheFirstCharactersOfEachLine) {
  const LineCase& c = GetParam();
  EXPECT_EQ(AllLines(c.text, c.keep, c.textEnd), c.lines);
}

// Some literals are split after \x1A because a hex escape takes every hex digit that follows:
// "\x1Aa" would be one escape, not Ctrl-Z and an a.
INSTANTIATE_TEST_SUITE_P(
    Texts, BoundedLines,
    testing::Values(
        LineCase{"empty", "", 10, kNoTextEnd, {}},
        LineCase{"lastLineWithoutEnd", "a\nbc", 10, kNoTextEnd, {"a", "bc"}},
        LineCase{"emptyLines", "\n\n", 10, kNoTextEnd, {"", ""}},
        LineCase{"longLineCutButOneLine", std::string(50, 'x') + "\nz\n", 5, kNoTextEnd, {"xxxxx", "z"}},
        LineCase{"carriageReturnKept", "a\r\nb\r\n", 10, kNoTextEnd, {"a\r", "b\r"}},
        LineCase{"ctrlZEndsTheText", "a\nb\x1Ajunk\nmore\n", 10, 0x1A, {"a", "b"}},
        LineCase{"ctrlZFirst", "\x1A" "a\n", 10, 0x1A, {}},
        LineCase{"ctrlZIsTextWithoutTextEnd", "a\x1A" "b\n", 10, kNoTextEnd, {"a\x1A" "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedLines, AnEndedInputIsNotReadAgain) {
  std::istringstream in("last");
  std::string line;
  EXPECT_TRUE(ReadBoundedLine(in, line, 80));
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(ReadBoundedLine(in, line, 80));
  EXPECT_EQ(line, "");
}

TEST(ReadWholeFile, ReadsARegularFileAndHonoursTheLimit) {
  kit_test::TempFolder folder("text_files");
  // The length is given because a plain C string would end at the zero byte.
  const auto file = folder.Write("data.bin", std::string("ab\0cd", 5));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  EXPECT_EQ(bytes, std::string("ab\0cd", 5));
  // Reaching the limit still counts as success, with the first three bytes replacing the old
  // content.
  ASSERT_TRUE(ReadWholeFile(file, bytes, 3));
  EXPECT_EQ(bytes, std::string("ab\0", 3));
}

TEST(ReadWholeFile, RefusesFoldersFifosAndMissingFilesWithTheReason) {
  kit_test::TempFolder folder("text_files");
  // Filled beforehand, so the last check shows that a refused read empties the string.
  std::string bytes = "old";
  EXPECT_FALSE(ReadWholeFile(folder.Path(), bytes));
  EXPECT_EQ(errno, EISDIR);
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  // Nobody writes the FIFO: opening it for reading would wait for ever.
  EXPECT_FALSE(ReadWholeFile(folder / "fifo", bytes));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(ReadWholeFile(folder / "missing", bytes));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace plat
