// Key sequences the fuzz target found faults with, replayed through the
// same driver (fuzz/editor_key_replay.h): every window's text must hang
// together after each burst of keys and when the editor is torn down.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/editor_key_replay.h"

namespace tarn {
namespace {

struct FoundKeys {
  const char* name;
  std::string bytes;  // group length byte, then keys (0 + scan code for extended keys)
};

const FoundKeys kFoundKeys[] = {
    // A block from the end of line 1 to the start of line 2 moved into the
    // text of another window, while the first window's cursor stood on line
    // 2 after the block: that line went to the other text with the cursor
    // still on it, and closing the editor freed it twice.
    {"BlockMovedToAnotherTextTakesNoCursorAlong",
     std::string("\x09\xd5\x0b\x14\x16\x0d\x41\x00\x6a\x6f\x0d\x0b\x76", 13)},
    // ^Q^A: replace a blank by nothing, globally, then A at the question.
    // The blanks after the last line matched again and again: replacing
    // them removed nothing and the search started on the same column.
    {"EmptyReplacementOfTheBlanksAfterTheLastLineEnds", std::string("\x0d\x11\x01\x20\x0d\x0d\x47\x0d\x41", 9)},
};

class EditorFuzzFindings : public ::testing::TestWithParam<FoundKeys> {};

TEST_P(EditorFuzzFindings, WindowsStayOnTheirOwnTexts) {
  const std::string& bytes = GetParam().bytes;
  EXPECT_EQ(fuzz::ReplayKeys(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
}

INSTANTIATE_TEST_SUITE_P(Found, EditorFuzzFindings, ::testing::ValuesIn(kFoundKeys),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarn
