// PROGRAM on the debugger screen in a real terminal, with the software part
// on LPT1: the prompts, the pick list, a blank check, programming, and the
// part's file afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/commands/object_fixtures.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zev::testing::SRecord;

// Runs the built debugger in a tmux session inside a scratch directory of its own, and drives it
// by waiting for text on the pane before sending each key. The test body follows one operator
// session from the power prompts through the pick list to the exit, then checks the bytes the
// software part left on disk. Steps share the pane, so their order matters.
class ProgrammerInTmux : public ::testing::Test {
 protected:
  // Both the skip and the failed assertion return before dir_ is set, and TearDown still runs
  // afterwards.
  void SetUp() override {
    if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const std::string program = std::string(KIT_BINARY_DIR) + "/bin/zev05k";
    ASSERT_TRUE(fs::exists(program)) << program;
    dir_ = fs::temp_directory_path() / ("programmer_tmux_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // The program occupies $200-$206, and its branch at $205 goes back to $202 ($207 - 5). The
    // second record points the reset vector at $200. The temporary stream closes the file at the
    // end of this statement, before the script starts.
    std::ofstream(dir_ / "count.s19") << SRecord(0x200, {0xA6, 0x42, 0xB7, 0xE0, 0x4C, 0x20, 0xFB})
                                      << SRecord(0x3FE, {0x02, 0x00}) << "S9030000FC\r\n";
    // The cd makes both "count" and "part.k1" resolve inside dir_, so the part's file lands where
    // the test later reads it.
    tmux_.StartScript(dir_ / "run.sh", "cd '" + dir_.string() + "'\n"
                                       "ZEV05K_LPT1=sim-socket:part.k1 '" + program + "' count\n");
  }

  void TearDown() override {
    // The session ends first, so the program is not still using the directory when it is removed.
    tmux_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string Screen() { return tmux_.Pane(); }
  bool WaitFor(const std::string& text) { return tmux_.WaitFor(text); }
  // The key goes out only once the prompt is visible. A failed assertion returns from this helper
  // alone, not from the calling test.
  void AnswerPrompt(const std::string& prompt) {
    ASSERT_TRUE(WaitFor(prompt)) << Screen();
    tmux_.Send("Space");
  }

  fs::path dir_;
  kit_test::TmuxSession tmux_{"programmer_" + std::to_string(getpid()), "prog"};
};

TEST_F(ProgrammerInTmux, BlankCheckThenProgramTheLoadedObject) {
  ASSERT_TRUE(WaitFor("press any key to continue")) << Screen();
  tmux_.Send("Enter");
  ASSERT_TRUE(WaitFor("DEBUG F1")) << Screen();
  tmux_.Line("program");
  AnswerPrompt("Turn off Vcc and Vpp                    - PRESS ANY KEY");
  AnswerPrompt("Place 68HC05K1 in the programing socket - PRESS ANY KEY");
  AnswerPrompt("Turn on Vcc (+5v)                       - PRESS ANY KEY");
  AnswerPrompt("Turn on Vpp                             - PRESS ANY KEY");

  ASSERT_TRUE(WaitFor(" 68HC05K Programmer v:")) << Screen();
  EXPECT_TRUE(WaitFor("B - Blank check EPROM space")) << Screen();
  EXPECT_TRUE(WaitFor("U - dUmp personality EPROM to Simulator")) << Screen();
  tmux_.Send("Enter");  // blank check is highlighted first
  ASSERT_TRUE(WaitFor("Blank checking ................................ EPROM is blank")) << Screen();

  ASSERT_TRUE(WaitFor(" 68HC05K Programmer v:")) << Screen();
  tmux_.Send("p");
  tmux_.Send("Enter");
  // $03FF is the low byte of the reset vector, the highest address in the object.
  ASSERT_TRUE(WaitFor("Programming location : $03FF")) << Screen();
  ASSERT_TRUE(WaitFor("Verify complete : no errors")) << Screen();

  ASSERT_TRUE(WaitFor(" 68HC05K Programmer v:")) << Screen();
  tmux_.Send("q");
  tmux_.Send("Enter");
  ASSERT_TRUE(WaitFor("Remove Vpp then Vcc from part.")) << Screen();
  AnswerPrompt("Turn off Vpp         - PRESS ANY KEY");
  AnswerPrompt("Turn off Vcc         - PRESS ANY KEY");
  AnswerPrompt("Remove 68HC05K       - PRESS ANY KEY");
  AnswerPrompt("Restore Vcc          - PRESS ANY KEY");
  tmux_.Line("quit");
  ASSERT_TRUE(WaitFor("exit=0")) << Screen();

  std::ifstream in(dir_ / "part.k1", std::ios::binary);
  const std::string part(std::istreambuf_iterator<char>(in), {});
  // 512 EPROM bytes, 8 bytes of personality bits and 1 MOR byte make 521.
  ASSERT_EQ(part.size(), 521u);
  EXPECT_EQ(part.substr(0, 7), std::string("\xA6\x42\xB7\xE0\x4C\x20\xFB", 7));
  // File offset 0 is address $200, so the vector at $3FE sits at $1FE. The explicit length keeps
  // the zero byte in the expected string.
  EXPECT_EQ(part.substr(0x1FE, 2), std::string("\x02\x00", 2));
}

}  // namespace
