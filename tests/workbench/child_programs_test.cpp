// F9, F6 and Shift-F4: the argument vectors (never a shell string), the
// screen handed over and taken back, and programs that cannot be started.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/workbench/shell_fixture.h"
#include "workbench/child_programs.h"
#include "workbench/workbench_commands.h"

namespace tarn::testing {
namespace {

namespace keys = plat::keys;
namespace fs = std::filesystem;

// A serial terminal that is open, to see F7 fed after a child program.
class OpenTerminal final : public SerialTerminal {
 public:
  // Fixed at true, so the shell takes its open-terminal path without a port or a pty; the other
  // overrides have nothing to do.
  bool IsOpen() override { return true; }
  void Run() override {}
  void Reopen(const LineSettings&) override {}
  void Close() override {}
};

// The tests overwrite process-wide environment variables, so PATH is saved before each one and put
// back after it. Programs made under "bin" count as lying next to tarn05k, because programDir
// points there.
class ChildTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_directory(Path("bin"));
    shell->programDir = Path("bin");
    // getenv gives null for an unset variable, and its pointer may go stale after a later setenv,
    // so the text is copied at once. An unset PATH comes back as an empty one.
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
  }
  void TearDown() override {
    // A board name left behind would change what BoardProgramName returns in the tests after this
    // one.
    unsetenv(kBoardSetting);
    setenv("PATH", savedPath_.c_str(), 1);
    ShellTest::TearDown();
  }
  // An executable file that stands for a program.
  std::string MakeProgram(const std::string& name) {
    const std::string path = Path(name);
    // The stream is a temporary, so it is closed at the end of this statement and the script is
    // complete before its permissions change. The directory must already exist: "bin/zev05k" works
    // because SetUp makes "bin".
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

 private:
  std::string savedPath_;
};

// The last extension is replaced whatever its case, the stem keeps its own case, and a name
// without an extension gets one added. Spaces and semicolons pass through unquoted, since the name
// becomes one argument and is not shell text.
TEST_F(ChildTest, ObjectNameIsTheSourceWithS19) {
  EXPECT_EQ(SimulatorObjectName("/src/test.asm"), "/src/test.s19");
  EXPECT_EQ(SimulatorObjectName("/src/TEST.ASM"), "/src/TEST.s19");
  EXPECT_EQ(SimulatorObjectName("/my src/a b;c.asm"), "/my src/a b;c.s19");
  EXPECT_EQ(SimulatorObjectName("/src/prog"), "/src/prog.s19");
  EXPECT_EQ(SimulatorObjectName("NONAME.ASM"), "NONAME.s19");
}

TEST_F(ChildTest, F6RunsTheSimulatorNextToTarnWithStarAndTheObjectName) {
  const std::string zev = MakeProgram("bin/zev05k");
  // A shell would split this name at the space and could treat the dollar sign specially. It must
  // arrive as a single element of the argument vector, changed only in its extension.
  editor.fileName = Path("my prog$.asm");
  RunSimulator(*shell);
  ASSERT_EQ(children.runs.size(), 1u);
  EXPECT_EQ(children.runs[0], (std::vector<std::string>{zev, "*", Path("my prog$.s19")}));
  EXPECT_EQ(editor.closes, 1);
  EXPECT_EQ(shell->startName, Path("my prog$.asm"));  // reopened when back
  EXPECT_EQ(editor.redraws, 1);
  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_EQ(keys.ReadsPastEnd(), 0);  // no key asked for after a good run
}

TEST_F(ChildTest, F6GoesOnWhenTheWindowIsKeptOpen) {
  MakeProgram("bin/zev05k");
  // Keeping the window does not cancel the run. Only the change of startName is left out, so the
  // earlier name survives.
  editor.keepOnClose = true;
  shell->startName = "first.asm";
  RunSimulator(*shell);
  EXPECT_EQ(children.runs.size(), 1u);
  EXPECT_EQ(shell->startName, "first.asm");
}

TEST_F(ChildTest, ASimulatorThatCannotBeFoundIsReportedUntilEsc) {
  // No zev05k is made in "bin", and PATH names a directory that was never created, so an installed
  // simulator on the test machine cannot be found by accident.
  setenv("PATH", Path("nowhere").c_str(), 1);
  keys.Feed({keys::kEnter, keys::kEsc});
  RunSimulator(*shell);
  EXPECT_TRUE(children.runs.empty());
  ASSERT_EQ(keyboard.seen.size(), 2u);  // Enter ignored, Esc ends it
  // Snapshot 1 is the screen at the second key read, after Enter, so the message must still be
  // standing then. The text is 70 characters long, and the rest of the row is not compared.
  EXPECT_EQ(SeenRow(1, 1).substr(0, 70),
            "Cannot start zev05k: not found next to tarn05k or on PATH - hit <ESC> ");
}

TEST_F(ChildTest, AProgramThatFailsToStartShowsItsReason) {
  MakeProgram("bin/zev05k");
  // The program file exists, so the search succeeds and the failure comes from the runner. No key
  // is fed: the Esc that ends the message is the one an empty queue gives.
  children.result = plat::ChildResult{false, 0, "Permission denied"};
  RunSimulator(*shell);
  EXPECT_NE(LastRow(1).find(": Permission denied - hit <ESC> "), std::string::npos);
}

TEST_F(ChildTest, ShiftF4RunsTheBoardProgramTheSettingNames) {
  // The program lies outside "bin" under a name of its own, so it can only be found through the
  // setting. The simulator's argument layout is kept: program, star, object name.
  const std::string board = MakeProgram("myboard");
  setenv(kBoardSetting, board.c_str(), 1);
  RunBoardProgram(*shell);
  ASSERT_EQ(children.runs.size(), 1u);
  EXPECT_EQ(children.runs[0], (std::vector<std::string>{board, "*", Path("prog.s19")}));
}

TEST_F(ChildTest, ShiftF4LooksForOrb05kOnPath) {
  // The default name holds only while kBoardSetting is unset, which TearDown sees to after each
  // test.
  EXPECT_EQ(BoardProgramName(), "orb05k");
  const std::string board = MakeProgram("bin/orb05k");
  setenv("PATH", Path("bin").c_str(), 1);
  RunBoardProgram(*shell);
  ASSERT_EQ(children.runs.size(), 1u);
  EXPECT_EQ(children.runs[0][0], board);
}

// Logs the hand-over steps with the number of keys read by then.
class StepLog final : public plat::TerminalHandOver {
 public:
  // Only a reference is kept, so the keyboard must outlive the log. Its list of seen keys is what
  // ties a step to a moment.
  explicit StepLog(const TestKeyboard& keyboard) : keyboard_(keyboard) {}
  void Suspend() override { Log("suspend"); }
  void ResumeKeyboard() override { Log("keys"); }
  void Resume() override { Log("resume"); }
  std::string steps;

 private:
  void Log(const char* step) {
    // The count is taken at the call: "resume@1" means that one key had been read before the
    // screen was taken back.
    steps += std::string(step) + "@" + std::to_string(keyboard_.seen.size()) + " ";
  }
  const TestKeyboard& keyboard_;
};

// A shell run as the real runner does it: handed over and taken back.
plat::ChildResult HandOverAround(plat::TerminalHandOver& terminal, plat::ChildResult result) {
  // No key is read between the two calls, so a key counted in the log must have been read by the
  // code around the runner.
  terminal.Suspend();
  terminal.Resume();
  return result;
}

TEST_F(ChildTest, F9RunsTheShellAndAsksForAKeyUnderWhatItLeftOnTheTerminal) {
  // The program to start comes from this variable, so it is pinned to keep the expected argument
  // vector the same on every machine.
  setenv("SHELL", "/bin/sh", 1);
  StepLog steps(keyboard);
  tarn::Shell logged(screen, keyboard, clock, steps, console, editor, *serial);
  // The runner uses the hand-over object it is given, not the step log directly, so the test also
  // sees what DosShell does with the runner's own calls.
  logged.runChild = [this](const std::vector<std::string>& argv, plat::TerminalHandOver& t) {
    children.runs.push_back(argv);
    return HandOverAround(t, children.result);
  };
  DosShell(logged);
  ASSERT_EQ(children.runs.size(), 1u);
  EXPECT_EQ(children.runs[0], std::vector<std::string>{"/bin/sh"});
  EXPECT_EQ(console.str(),
            "\r\n *** Type EXIT to return to TARN ***\r\n\r\n\r\n"
            "\r\nHit any key to return to TARN ...\r\n");
  // The key is read on the plain terminal; the screen comes back after it.
  ASSERT_EQ(keyboard.seen.size(), 1u);
  // One suspend comes from DosShell and one from the runner. The runner calls Resume, yet the log
  // shows "keys@0": at that point only the keyboard may come back, or the redrawn screen would
  // hide the shell's output before the user has read it. The full resume follows the key.
  EXPECT_EQ(steps.steps, "suspend@0 suspend@0 keys@0 resume@1 ");
  EXPECT_EQ(Row(2), std::string(80, ' '));
  EXPECT_EQ(editor.redraws, 1);
}

TEST_F(ChildTest, F9WithoutAShellSaysWhyThenWaits) {
  children.result = plat::ChildResult{false, 0, "No such file or directory"};
  // Two waits follow each other: the failure message accepts only Esc, so the first Space is
  // dropped, and the closing prompt then takes the second Space.
  keys.Feed({keys::kSpace, keys::kEsc, keys::kSpace});
  DosShell(*shell);
  ASSERT_EQ(keyboard.seen.size(), 3u);  // Space ignored, Esc, then any key
  EXPECT_NE(console.str().find(": No such file or directory - hit <ESC> "
                               "\r\nHit any key to return to TARN ..."),
            std::string::npos);
}

TEST_F(ChildTest, WithTheTerminalOpenF7IsFedAfterTheChild) {
  OpenTerminal open;
  tarn::Shell withTerminal(screen, keyboard, clock, handOver, console, editor, open);
  // This shell is a separate object, so it needs the recording runner copied in; its programDir is
  // likewise set by hand below.
  withTerminal.runChild = shell->runChild;
  DosShell(withTerminal);
  EXPECT_EQ(editor.stuffed, plat::KeyBytes(keys::F(7)));
  MakeProgram("bin/zev05k");
  withTerminal.programDir = Path("bin");
  // Without this, the F7 left from DosShell would satisfy the second check even if RunSimulator
  // fed nothing.
  editor.stuffed.clear();
  RunSimulator(withTerminal);
  EXPECT_EQ(editor.stuffed, plat::KeyBytes(keys::F(7)));
}

TEST_F(ChildTest, TheCommandCodesReachTheLaunches) {
  // The simulator is looked up before it is run, so without this file only the shell launch would
  // be recorded and the count would be 1.
  MakeProgram("bin/zev05k");
  Workbench workbench(*shell);
  EXPECT_FALSE(workbench.WorkbenchCommand(kCodeSimulator));
  EXPECT_FALSE(workbench.WorkbenchCommand(kCodeDosShell));
  EXPECT_EQ(children.runs.size(), 2u);
}

}  // namespace
}  // namespace tarn::testing
