// The prompt in the DEBUG window: echo and line editing, the 80-character
// cut, F9, Alt-X, the function keys, and the window's scrolling.
#include <algorithm>

#include "screen_fixture.h"

namespace zev::testing {
namespace {

using plat::Key;
using namespace plat::keys;

class Prompt : public ScreenFixture {
 public:
  void TypeKeys(const std::string& text, std::initializer_list<Key> then) {
    keyboard.FeedText(text);
    Keys(then);
  }
};

TEST_F(Prompt, TypedLineIsEchoedAfterThePrompt) {
  Start();
  Type({"a 3c"});
  EXPECT_TRUE(DebugShows(">a 3c"));
  EXPECT_EQ(Text(2, 7, 2), "3C");
}

TEST_F(Prompt, BackspaceAndDeleteTakeBackTheLastCharacter) {
  Start();
  TypeKeys("A 3X", {kBackspace, Key::Char('7'), kDel, Key::Char('1'), kEnter});
  EXPECT_EQ(Text(2, 7, 2), "31");
  EXPECT_TRUE(DebugShows(">A 31"));
  EXPECT_FALSE(DebugShows("A 3X"));
}

TEST_F(Prompt, BackspaceOnAnEmptyLineLeavesThePrompt) {
  Start();
  TypeKeys("", {kBackspace, kBackspace});
  EXPECT_EQ(LastDebugRow(), ">");
}

TEST_F(Prompt, KeyboardLineKeepsItsFirst80Characters) {
  Start();
  const std::string line = "EVAL 1" + std::string(74, ' ') + "0123456789";
  Type({line});
  EXPECT_EQ(session.Prompt().Repeat().text, line.substr(0, 80));
}

TEST_F(Prompt, F9RepeatsTheLastLine) {
  Start();
  Type({"FILL 200 2FF 9D", "MM 3FE 02 00", "RESET", "ST"});
  Keys({F(9)});
  Keys({F(9)});
  EXPECT_EQ(Text(5, 5, 4), "0203");
  EXPECT_EQ(session.Prompt().Repeat().text.substr(0, 3), "ST ");
}

TEST_F(Prompt, F9BeforeAnyLineReplaysABlankLine) {
  Start();
  Keys({F(9)});
  EXPECT_TRUE(DebugShows("No such command."));
}

TEST_F(Prompt, AltXTypesExit) {
  Start();
  Keys({Alt('X'), Key::Char('A'), kEnter});
  EXPECT_TRUE(DebugShows(">exit"));
  EXPECT_EQ(keyboard.Waiting(), 2U);  // nothing read after EXIT
}

TEST_F(Prompt, FileAndLogWindowsKeepTheTypedText) {
  Start();
  // Esc at their first questions: nothing opened, the line goes on.
  TypeKeys("A 1", {F(5), kEsc});
  EXPECT_EQ(LastDebugRow(), ">A 1");
  Keys({F(6), kEsc});
  EXPECT_EQ(LastDebugRow(), ">A 1");
  Keys({Key::Char('2'), kEnter});
  EXPECT_EQ(Text(2, 7, 2), "12");
}

TEST_F(Prompt, BrowseKeysReturnToTheSameLine) {
  Start();
  Type({"MM 3FE 02 00", "RESET"});
  TypeKeys("A 4", {F(3), kDown, F(2), F(1), Key::Char('4'), kEnter});
  EXPECT_EQ(Text(2, 7, 2), "44");
  EXPECT_EQ(Text(14, 4, 4), "00F0");  // memory browse moved the window
  EXPECT_EQ(AttrAt(19, 37), Slot(ColourSlot::kHighlight));
  EXPECT_EQ(AttrAt(13, 36), Slot(ColourSlot::kText));
}

TEST_F(Prompt, DebugWindowScrollsUpAtTheBottom) {
  Start();
  Type({"EVAL 1", "EVAL 2", "EVAL 3", "EVAL 4"});
  const std::vector<std::string> rows = DebugRows();
  ASSERT_EQ(rows.size(), 5U);
  EXPECT_EQ(rows[4], ">");
  EXPECT_EQ(rows[2], ">EVAL 4");
  EXPECT_FALSE(DebugShows("EVAL 1"));
  // The frame around the window is untouched by the scrolling.
  EXPECT_EQ(Text(19, 1, 1), "\xDA");
  EXPECT_EQ(Text(25, 3, 8), "F1-debug");
}

TEST_F(Prompt, LongOutputWrapsAtTheWindowEdge) {
  Start();
  session.Debug().WriteLine(std::string(78, 'a') + "bc");
  const std::vector<std::string> rows = DebugRows();
  const auto full = std::find(rows.begin(), rows.end(), std::string(78, 'a'));
  ASSERT_NE(full, rows.end());
  ASSERT_NE(full + 1, rows.end());
  EXPECT_EQ(*(full + 1), "bc");
}

// On the screen a missing object file is asked for again; Esc cancels that
// question (and any file name question) as an empty answer does, and the
// prompt takes commands again.
TEST_F(Prompt, EscCancelsAFileNameQuestion) {
  Start();
  const std::string missing = (folder.path() / "nothere").string();
  TypeKeys("LOAD " + missing + "\ralsonot", {kEsc});
  TypeKeys("REG", {kEnter});
  const std::vector<std::string> rows = DebugRows();
  const auto asked = std::find_if(rows.begin(), rows.end(), [](const std::string& row) {
    return row.find("Name of object file:") != std::string::npos;
  });
  ASSERT_NE(asked, rows.end());
  EXPECT_EQ(asked->find("alsonot"), std::string::npos) << *asked;
  EXPECT_TRUE(DebugShows(">REG"));
  EXPECT_FALSE(DebugShows("No such command"));
  EXPECT_EQ(session.Context().machine.memory.cells[0x200], kCellXX);
}

TEST_F(Prompt, EscAtTheCommandPromptIsNoAnswer) {
  Start();
  TypeKeys("REG", {kEsc, kEnter});
  EXPECT_TRUE(DebugShows(">REG"));
}

}  // namespace
}  // namespace zev::testing
