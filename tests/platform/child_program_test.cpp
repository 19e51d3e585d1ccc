/*
 * Runs real programs through RunChildProgram and reads back whether they started, their exit code
 * and the error text. Each call gets a TerminalHandOver; the recording one shows Suspend once,
 * then Resume once, even when the start fails. The last test looks programs up with FindProgram,
 * in a given folder first and then on the path.
 */
#include "platform/child_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace plat {
namespace {

class RecordingHandOver final : public TerminalHandOver {
 public:
  void Suspend() override { steps += "suspend "; }
  void Resume() override { steps += "resume "; }
  std::string steps;
};

TEST(RunChildProgram, ReportsTheExitCodeAndHandsTheTerminalOverAndBack) {
  RecordingHandOver terminal;
  ChildResult result = RunChildProgram({"/bin/sh", "-c", "exit 3"}, terminal);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(terminal.steps, "suspend resume ");
}

TEST(RunChildProgram, PassesArgumentsUnchangedWithoutAShell) {
  NoHandOver terminal;
  const std::string tricky = "my prog; rm -rf $HOME *.s19";
  // With sh -c, the word after the script becomes $0, so the two tricky strings arrive as $1 and
  // $2. The script exits 0 only if they are equal.
  ChildResult result =
      RunChildProgram({"sh", "-c", "test \"$1\" = \"$2\"", "sh", tricky, tricky}, terminal);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0);
}

TEST(RunChildProgram, AProgramThatCannotStartSaysWhy) {
  RecordingHandOver terminal;
  ChildResult result = RunChildProgram({"no-such-program-zev05k"}, terminal);
  EXPECT_FALSE(result.started);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(terminal.steps, "suspend resume ");
  // An empty argument list names no program and must come back as not started.
  EXPECT_FALSE(RunChildProgram({}, terminal).started);
}

TEST(RunChildProgram, ADeathBySignalIsReportedAsShellsDo) {
  NoHandOver terminal;
  ChildResult result = RunChildProgram({"/bin/sh", "-c", "kill -TERM $$"}, terminal);
  EXPECT_TRUE(result.started);
  // SIGTERM is 15, so the code is 143.
  EXPECT_EQ(result.exitCode, 128 + 15);
}

TEST(FindProgram, LooksBesideTheFolderThenOnThePath) {
  kit_test::TempFolder folder("kit_find_program");
  const std::filesystem::path& dir = folder.Path();
  std::filesystem::path tool = dir / "sh";
  std::filesystem::copy_file("/bin/sh", tool, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(FindProgram("sh", dir.string()), tool.string());
  EXPECT_NE(FindProgram("sh", ""), "");
  EXPECT_EQ(FindProgram("no-such-program-zev05k", dir.string()), "");
  EXPECT_NE(ExecutableDirectory(), "");
}

}  // namespace
}  // namespace plat
