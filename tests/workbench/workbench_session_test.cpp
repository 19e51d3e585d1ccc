// The whole workbench on the memory screen with the real editor: start-up
// on a file, F4 with an error putting the cursor on the failing line, the
// fix, Quit from the menu saving the text, and the exit keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/hand_over.h"
#include "platform/memory_backend.h"
#include "tests/workbench/batch_fixture.h"
#include "tests/workbench/shell_fixture.h"
#include "workbench/start_up.h"
#include "workbench/workbench_session.h"

namespace tarn::testing {
namespace {

using plat::Key;
namespace keys = plat::keys;

// The real editor on the fixture's screen and keyboard (its fake editor
// stays unused).
class SessionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    keyboard.pace = Pace::kAsTyped;
    keyboard.leaveWhenDry = true;
  }
  void Run(const std::optional<std::string>& argument) {
    SessionOptions options;
    options.argument = argument;
    RunWorkbenchSession(screen, keyboard, clock, handOver, console, options);
  }
  // The first read at which the shown screen's row 1 holds text.
  int ReadShowing(const std::string& text) const {
    for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
      if (RowOf(i, 1).find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
  std::string RowOf(std::size_t read, int row) const { return SeenRow(read, row); }
  uint8_t AttrOf(std::size_t read, int row, int col) const { return SeenAttr(read, row, col); }
};

TEST_F(SessionTest, AnErrorPutsTheCursorOnTheLineAndQuitSavesTheFix) {
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "         NOP\r\n";
  text += "         BOGUS\r\n         NOP\r\n";
  Write("prog.asm", text);
  keys.Feed(keys::kSpace);   // the banner
  keys.Feed(keys::F(4));     // error on line 13
  keys.Feed(Key::Char('x'));  // ignored while the message shows
  keys.Feed(keys::kEsc);
  keys.Feed(Key::Char(25));  // ^Y deletes the failing line
  keys.Feed(keys::F(4));
  keys.Feed(keys::kSpace);   // "Success"
  keys.Feed({keys::F(10), Key::Char('f'), Key::Char('q')});
  Run(Path("prog.asm"));
  const int error = ReadShowing("error 11 Unrecognized operation.  Hit <ESC>");
  ASSERT_GE(error, 0);
  // Line 13 shows two rows below the window's first text row (row 3).
  EXPECT_NE(RowOf(error, 5).find("BOGUS"), std::string::npos) << RowOf(error, 5);
  EXPECT_EQ(AttrOf(error, 5, 1), 0x4A);
  EXPECT_EQ(AttrOf(error, 5, 80), 0x4A);
  EXPECT_EQ(keyboard.cursors[error].row, 5);
  EXPECT_NE(RowOf(error + 1, 1).find("error 11"), std::string::npos);  // 'x' changed nothing
  EXPECT_GE(ReadShowing(""), 0);
  const std::string saved = Read("prog.asm");
  EXPECT_EQ(saved.find("BOGUS"), std::string::npos);
  EXPECT_NE(saved.find("NOP"), std::string::npos);
  EXPECT_TRUE(Exists("prog.s19"));
  EXPECT_EQ(keys.Waiting(), 0u);
}

TEST_F(SessionTest, StartedWithANewNameTheWindowHasThatName) {
  keys.Feed(keys::kSpace);
  keys.Feed(keys::Alt('X'));
  Run(Path("fresh.asm"));
  bool named = false;
  for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
    if (RowOf(i, 2).find("fresh.asm") != std::string::npos) named = true;
  }
  EXPECT_TRUE(named);
  EXPECT_FALSE(Exists("fresh.asm"));
}

TEST_F(SessionTest, ANameThatCannotBeCreatedOpensNoname) {
  keys.Feed(keys::kSpace);
  keys.Feed(keys::Alt('X'));
  Run(Path("no/such/folder/prog.asm"));
  bool noname = false;
  for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
    if (RowOf(i, 2).find("oname.asm") != std::string::npos ||
        RowOf(i, 2).find("NONAME.ASM") != std::string::npos) {
      noname = true;
    }
  }
  EXPECT_TRUE(noname);
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

TEST_F(SessionTest, F6RunsTheSimulatorAndTheFileComesBack) {
  std::filesystem::create_directory(Path("bin"));
  std::ofstream(Path("bin/zev05k")) << "#!/bin/sh\necho \"$@\" > '" << Path("args") << "'\n";
  std::filesystem::permissions(Path("bin/zev05k"), std::filesystem::perms::owner_all);
  Write("prog.asm", "         NOP\r\n");
  keys.Feed(keys::kSpace);
  keys.Feed(Key::Char('X'));  // a change: F6 asks to save it
  keys.Feed(keys::F(6));
  keys.Feed(Key::Char('y'));
  SessionOptions options;
  options.argument = Path("prog.asm");
  options.programDir = Path("bin");
  RunWorkbenchSession(screen, keyboard, clock, handOver, console, options);
  EXPECT_EQ(Read("args"), "* " + Path("prog.s19") + "\n");
  EXPECT_EQ(Read("prog.asm").substr(0, 13), "X         NOP");
  bool reopened = false;
  for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
    if (RowOf(i, 3).find("X         NOP") != std::string::npos && i > 3) reopened = true;
    EXPECT_EQ(RowOf(i, 1).find("overflow"), std::string::npos) << RowOf(i, 1);
  }
  EXPECT_TRUE(reopened);
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

TEST_F(SessionTest, AnErrorInAnIncludeFileOpensItBelowWithTheCursorOnTheLine) {
  std::string defs;
  for (int i = 1; i <= 6; ++i) defs += "L" + std::to_string(i) + "       EQU    " + std::to_string(i) + "\r\n";
  defs += "         BOGUS\r\n";
  Write("defs.inc", defs);
  Write("prog.asm", "         NOP\r\n         INCLUDE \"defs.inc\"\r\n");
  keys.Feed(keys::kSpace);  // the banner
  keys.Feed(keys::F(4));
  keys.Feed(keys::kSpace);  // " ERROR in defs.inc... hit any key "
  keys.Feed(keys::kEsc);
  Run(Path("prog.asm"));
  const int error = ReadShowing("error 11 Unrecognized operation.  Hit <ESC>");
  ASSERT_GE(error, 1);
  EXPECT_NE(RowOf(error - 1, 1).find(" ERROR in defs.inc... hit any key "), std::string::npos);
  // The screen is split: the INCLUDE file's window is the lower half.
  int statusRow = 0;
  for (int row = 3; row <= 24; ++row) {
    if (RowOf(error, row).find("defs.inc") != std::string::npos &&
        RowOf(error, row).find("Line 7") != std::string::npos) {
      statusRow = row;
    }
  }
  ASSERT_GT(statusRow, 3) << RowOf(error, 13);
  const int errorRow = statusRow + 1 + 2;  // two lines of context above line 7
  EXPECT_NE(RowOf(error, errorRow).find("BOGUS"), std::string::npos) << RowOf(error, errorRow);
  EXPECT_EQ(AttrOf(error, errorRow, 1), 0x4A);
  EXPECT_EQ(keyboard.cursors[error].row, errorRow);
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

TEST_F(SessionTest, AWildcardNameGetsOnlyACarriageReturnThenNonameOpens) {
  keys.Feed(keys::kSpace);
  keys.Feed(keys::Alt('X'));
  Run("*.asm");
  bool noname = false;
  for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
    if (RowOf(i, 2).find("Noname.asm") != std::string::npos) noname = true;
  }
  EXPECT_TRUE(noname);
  EXPECT_EQ(keyboard.DryReads(), 0);
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

TEST_F(SessionTest, HelpTypedAheadOpensOverTheWholeEditorPicture) {
  Write("tarn05k.hlp", "@topic One\nline\n");
  Write("prog.asm", "UNIQUE   NOP\r\n");
  keyboard.pace = Pace::kAtOnce;  // typed faster than the screen follows
  keys.Feed({keys::kSpace, keys::F(1)});
  Run(Path("prog.asm"));
  int index = -1;
  for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
    if (RowOf(i, 3).find("Help index") != std::string::npos) index = static_cast<int>(i);
  }
  ASSERT_GE(index, 0);
  EXPECT_NE(RowOf(index, 2).find("prog.asm"), std::string::npos) << RowOf(index, 2);
  EXPECT_NE(RowOf(index, 3).find("UNIQUE"), std::string::npos) << RowOf(index, 3);
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

TEST_F(SessionTest, TheCursorStaysInTheDirectoryMaskWhileItIsTyped) {
  Write("prog.asm", "         NOP\r\n");
  keys.Feed({keys::kSpace, keys::F(10), Key::Char('f'), Key::Char('d'), Key::Char('x')});
  Run(Path("prog.asm"));
  int mask = -1;
  for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
    if (RowOf(i, 11).find("x") != std::string::npos && RowOf(i, 10).find("Directory") != std::string::npos) {
      mask = static_cast<int>(i);
      break;
    }
  }
  ASSERT_GE(mask, 0);
  EXPECT_EQ(keyboard.cursors[mask].row, 11);
  EXPECT_EQ(keyboard.cursors[mask].col, 22);
  EXPECT_TRUE(keyboard.cursors[mask].visible);
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

TEST_F(SessionTest, AnExitKeyOnOneOfTwoWindowsDoesNotEndALaterLoad) {
  Write("prog.asm", "         NOP\r\n");
  Write("other.asm", "OTHER    NOP\r\n");
  keys.Feed(keys::kSpace);
  keys.Feed(keys::AltF(3));  // a second window on other.asm
  keys.FeedText("other.asm\r");
  keys.Feed(keys::Alt('X'));  // closes it; prog.asm stays
  keys.Feed(keys::F(3));      // load other.asm in place of prog.asm
  keys.FeedText("other.asm\r");
  Run(Path("prog.asm"));
  bool reopened = false;
  for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
    if (RowOf(i, 2).find("other.asm") != std::string::npos &&
        RowOf(i, 3).find("OTHER    NOP") != std::string::npos && RowOf(i, 13).find("prog.asm") == std::string::npos) {
      reopened = true;
    }
  }
  EXPECT_TRUE(reopened);
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

TEST_F(SessionTest, ANameLongerThanTheFilePromptStillOpens) {
  const std::string folder = "a_folder_whose_name_is_long/and_another_folder_below_it/src";
  std::filesystem::create_directories(Path(folder));
  Write(folder + "/prog.asm", "LONGNAME NOP\r\n");
  keys.Feed(keys::kSpace);
  keys.Feed(Key::Char('X'));
  keys.Feed(keys::Alt('X'));
  keys.Feed(Key::Char('y'));
  Run(Path(folder + "/prog.asm"));
  EXPECT_EQ(Read(folder + "/prog.asm").substr(0, 13), "XLONGNAME NOP");
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

// Quit from the menu that leaves a window open (the save-as name abandoned,
// or another window still there) is not a standing order: a later F3 that
// closes the last window opens the file asked for instead of ending.
struct QuitKeptCase {
  const char* name;
  std::optional<std::string> argument;  // relative to the scratch folder
  std::vector<Key> beforeQuit;
  std::vector<Key> atQuit;
};

TEST_F(SessionTest, AQuitThatLeavesAWindowOpenDoesNotEndALaterLoad) {
  Write("prog.asm", "         NOP\r\n");
  Write("third.asm", "THIRD    NOP\r\n");
  Write("other.asm", "OTHER    NOP\r\n");
  const std::vector<Key> third = {keys::AltF(3), Key::Char('t'), Key::Char('h'), Key::Char('i'),
                                  Key::Char('r'), Key::Char('d'), keys::kEnter};
  const QuitKeptCase cases[] = {
      {"save-as name abandoned", std::nullopt, {}, {keys::kEsc}},
      {"another window left", "prog.asm", third, {}},
  };
  for (const QuitKeptCase& c : cases) {
    SCOPED_TRACE(c.name);
    keyboard.seen.clear();
    keys.Feed(keys::kSpace);
    for (Key key : c.beforeQuit) keys.Feed(key);
    keys.Feed({keys::F(10), Key::Char('f'), Key::Char('q')});
    for (Key key : c.atQuit) keys.Feed(key);
    keys.Feed(keys::F(3));
    keys.FeedText("other.asm\r");
    Run(c.argument ? std::optional<std::string>(Path(*c.argument)) : std::nullopt);
    bool opened = false;
    for (std::size_t i = 0; i < keyboard.seen.size(); ++i) {
      if (RowOf(i, 2).find("other.asm") != std::string::npos &&
          RowOf(i, 3).find("OTHER    NOP") != std::string::npos) {
        opened = true;
      }
    }
    EXPECT_TRUE(opened);
  }
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

// The file prompt takes 61 characters: a start name at that length or just
// past it opens whole (a cut name opened an empty window of the cut name).
TEST_F(SessionTest, StartNamesAroundThePromptLengthOpenWhole) {
  // The name as the editor gets it: relative when under the current folder.
  const std::size_t base = NameFromHere(Path("p.asm")).size() - 5;
  if (base + 10 > 61) GTEST_SKIP() << "scratch folder name too long: " << Path("");
  for (std::size_t length : {61u, 62u, 64u}) {
    SCOPED_TRACE(length);
    const std::string folder(length - base - 6, 'f');
    std::filesystem::create_directories(Path(folder));
    const std::string name = folder + "/p.asm";
    ASSERT_EQ(NameFromHere(Path(name)).size(), length);
    Write(name, "LONGNAME NOP\r\n");
    keys.Feed(keys::kSpace);
    keys.Feed(Key::Char('X'));
    keys.Feed(keys::Alt('X'));
    keys.Feed(Key::Char('y'));
    Run(Path(name));
    EXPECT_EQ(Read(name).substr(0, 13), "XLONGNAME NOP");
  }
}

// An INCLUDE name longer than the file prompt takes opens the file named,
// not one of the cut name.
TEST_F(SessionTest, AnErrorInAnIncludeFileWithALongNameOpensThatFile) {
  const std::string folder = "a_folder_whose_name_is_long/and_another_folder_below_it";
  std::filesystem::create_directories(Path(folder));
  const std::string include = folder + "/definitions.inc";
  Write(include, "L1       EQU    1\r\n         BOGUS\r\n");
  Write("prog.asm", "         NOP\r\n         INCLUDE \"" + Path(include) + "\"\r\n");
  keys.Feed(keys::kSpace);  // the banner
  keys.Feed(keys::F(4));
  keys.Feed(keys::kSpace);  // " ERROR in ...... hit any key "
  keys.Feed(keys::kEsc);
  Run(Path("prog.asm"));
  const int error = ReadShowing("error 11 Unrecognized operation.  Hit <ESC>");
  ASSERT_GE(error, 1);
  bool shown = false;
  for (int row = 3; row <= 24; ++row) {
    if (RowOf(error, row).find("BOGUS") != std::string::npos && AttrOf(error, row, 1) == 0x4A) shown = true;
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(std::filesystem::exists(Path(include).substr(0, 61)));
}

}  // namespace
}  // namespace tarn::testing
