#include "workbench/source_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

TEST(EditorTextTest, LinesAsTheEditorHoldsThem) {
  struct Case {
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"A\r\nB\r\n", "A\nB\n"},
      {"A\nB", "A\nB\n"},                        // Unix line ends, no final line end
      {"A\r\n\r\nB\r\n\x1Agarbage", "A\n\nB\n"},  // Ctrl-Z ends the text
      {"A\tB\r\n", "A       B\n"},               // tab stops every 8 columns
      {"\tX\r\nLOOP\tBRA\tLOOP\n", "        X\nLOOP    BRA     LOOP\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorText(c.file, 8), c.expected) << c.file;
}

TEST(EditorTextTest, LongLinesContinueOnTheNextLineWithNothingLost) {
  const std::string line(450, 'x');
  EXPECT_EQ(EditorText(line + "\r\nEND\r\n", 8),
            std::string(199, 'x') + "\n" + std::string(199, 'x') + "\n" + std::string(52, 'x') + "\nEND\n");
  EXPECT_EQ(EditorText(std::string(199, 'y') + "\n", 8), std::string(199, 'y') + "\n");
  // A tab near the end of an editor line fills it and no more.
  EXPECT_EQ(EditorText(std::string(195, 'z') + "\tQ", 8), std::string(199, 'z').replace(195, 4, 4, ' ') + "\nQ\n");
}

}  // namespace
}  // namespace tarn
