// The workbench codes the editor hands back: F3 with its name test, F2,
// Ctrl-F3, Shift-F7's neighbours that do nothing, and F7 without a serial
// terminal.

#include <gtest/gtest.h>

#include "tests/workbench/shell_fixture.h"
#include "workbench/workbench_commands.h"

namespace tarn::testing {
namespace {

class WorkbenchCommandTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    workbench = std::make_unique<Workbench>(*shell);
    shell->startName = "first.asm";
  }
  std::unique_ptr<Workbench> workbench;
};

// F3: what the " Read file" answer does to the start name and the window.
struct LoadCase {
  const char* name;
  std::vector<std::string> answers;  // none: Esc at the prompt
  bool keepOpen;                     // Esc at the save question
  std::string startName;             // "" stands for the answer's path
  int closes;
};

TEST_F(WorkbenchCommandTest, F3LoadsANameThatExistsOrCanBeMade) {
  Write("there.asm", " NOP\n");
  const LoadCase cases[] = {
      {"existing file", {"there.asm"}, false, "there.asm", 1},
      {"new file", {"new.asm"}, false, "new.asm", 1},
      {"cannot be made", {"missing/dir/x.asm"}, false, "noname", 0},
      {"abandoned", {}, false, "first.asm", 0},
      {"window kept", {"there.asm"}, true, "first.asm", 1},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    shell->startName = "first.asm";
    editor.windows = 1;
    editor.closes = 0;
    editor.answers = c.answers;
    editor.keepOnClose = c.keepOpen;
    EXPECT_FALSE(workbench->WorkbenchCommand(kCodeLoad));
    EXPECT_EQ(shell->startName, c.startName);
    EXPECT_EQ(editor.closes, c.closes);
    EXPECT_EQ(editor.prompts.back(), " Read file");
  }
  EXPECT_FALSE(Exists("new.asm"));  // the test made it and took it away
}

TEST_F(WorkbenchCommandTest, CtrlF3TypesTheCommandLineNameAndF2Saves) {
  shell->commandLineName = "prog.asm";
  workbench->WorkbenchCommand(kCodeCommandLine);
  EXPECT_EQ(editor.stuffed, "prog.asm\r");
  workbench->WorkbenchCommand(kCodeSave);
  EXPECT_EQ(editor.saves, 1);
  EXPECT_EQ(editor.closes, 0);
}

TEST_F(WorkbenchCommandTest, CodesWithoutACommandDoNothing) {
  for (int code : {156, 164, 166}) {
    EXPECT_FALSE(workbench->WorkbenchCommand(code));
  }
  EXPECT_EQ(editor.saves + editor.closes + editor.redraws, 0);
  EXPECT_TRUE(keyboard.seen.empty());
}

TEST_F(WorkbenchCommandTest, F7WithoutASerialTerminalSaysSo) {
  workbench->WorkbenchCommand(kCodeTerminal);
  ASSERT_EQ(keyboard.seen.size(), 1u);
  EXPECT_NE(SeenRow(0, 1).find("serial terminal is not available"), std::string::npos);
}

TEST_F(WorkbenchCommandTest, F10QuitIsTheQuitAnswer) {
  keys.Feed({plat::Key::Char('f'), plat::Key::Char('q')});
  EXPECT_TRUE(workbench->WorkbenchCommand(kCodeMenu));
  EXPECT_TRUE(shell->quit);
}

}  // namespace
}  // namespace tarn::testing
