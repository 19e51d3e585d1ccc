// An INCLUDE file read whole: its lines as the assembler is handed them,
// in place and through a copy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/include_files.h"

namespace tarn {
namespace {

struct TextCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

std::vector<std::string> Viewed(const std::string& text, std::size_t maxChars) {
  // The braces matter: with round brackets this line would declare a function instead of an
  // object.
  TextIncludeFile file{std::string(text)};
  std::vector<std::string> lines;
  std::string buffer;
  // Each line is copied out at once, because the view may point into the file object, which is
  // destroyed on return.
  std::string_view line;
  while (file.ViewLine(line, buffer, maxChars)) lines.emplace_back(line);
  EXPECT_TRUE(buffer.empty()) << "a line held in the file is not copied";
  return lines;
}

std::vector<std::string> Copied(const std::string& text, std::size_t maxChars) {
  TextIncludeFile file{std::string(text)};
  std::vector<std::string> lines;
  std::string line;
  while (file.ReadLine(line, maxChars)) lines.push_back(line);
  return lines;
}

class TextIncludeLines : public ::testing::TestWithParam<TextCase> {};

// Both ways of reading must give the same lines. The limit of 8 characters is there for the
// CutAtMaxChars case; the other expected lines fit within it.
TEST_P(TextIncludeLines, SplitAsTheMainSource) {
  EXPECT_EQ(Viewed(GetParam().text, 8), GetParam().lines);
  EXPECT_EQ(Copied(GetParam().text, 8), GetParam().lines);
}

// A line over the limit loses its tail: the 9 of "123456789" is dropped and does not begin the
// next line. The NUL case passes explicit lengths, since a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TextIncludeLines,
    ::testing::Values(TextCase{"Empty", "", {}}, TextCase{"LineFeeds", " NOP\n TAX\n", {" NOP", " TAX"}},
                      TextCase{"CrLf", " NOP\r\n\r\n", {" NOP", ""}},
                      TextCase{"LoneCrStaysInTheLine", "A\rB\n", {"A\rB"}},
                      TextCase{"NoLastLineEnd", " NOP\n TAX", {" NOP", " TAX"}},
                      TextCase{"CtrlZEndsTheText", " NOP\n\x1A TAX\n", {" NOP"}},
                      TextCase{"CtrlZInsideALine", " NOP\x1A TAX\n", {" NOP"}},
                      TextCase{"CutAtMaxChars", "123456789\r\nAB\n", {"12345678", "AB"}},
                      TextCase{"NulKept", std::string("A\0B\n", 4), {std::string("A\0B", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading past the end may be repeated, and reaching the end does not count as a failed read.
TEST(TextIncludeFile, StaysAtTheEnd) {
  TextIncludeFile file{std::string(" NOP\n")};
  std::string line;
  EXPECT_TRUE(file.ReadLine(line, 255));
  EXPECT_FALSE(file.ReadLine(line, 255));
  EXPECT_FALSE(file.ReadLine(line, 255));
  EXPECT_FALSE(file.ReadFailed());
}

}  // namespace
}  // namespace tarn
