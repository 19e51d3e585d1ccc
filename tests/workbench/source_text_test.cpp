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
  EXPECT_EQ(EditorText(std::string(200, 'w'), 8), std::string(199, 'w') + "\nw\n");
  // Tabs are expanded within the 200 columns of an editor line: one whose
  // stop lies past column 200 ends the line, and so do the columns past 200.
  EXPECT_EQ(EditorText(std::string(195, 'z') + "\tQ", 8), std::string(195, 'z') + "\n");
  EXPECT_EQ(EditorText(std::string(185, 'z') + "\tQ", 8), std::string(185, 'z') + "       Q\n");
  EXPECT_EQ(EditorText("\t\t" + std::string(197, 'v'), 8), std::string(16, ' ') + std::string(184, 'v') + "\n");
}

}  // namespace
}  // namespace tarn
