// zev05k in a real terminal with the software pod on port 1: the example
// key_toggle.asm drives PORTA, the pod's log shows its writes, and a key
// "pressed" in the pod's levels file shows in the PORTS window and toggles
// the LED.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until the file holds `text`; false after about five seconds.
bool WaitForFile(const fs::path& path, const std::string& text) {
  for (int i = 0; i < 100; ++i) {
    if (ReadFile(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class PodInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    dir_ = fs::temp_directory_path() / ("zev05k_pod_tmux_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* name : {"key_toggle.asm", "k1_ports.inc"})
      fs::copy_file(fs::path(KIT_SOURCE_DIR) / "examples" / name, dir_ / name);
    const std::string bin = std::string(KIT_BINARY_DIR) + "/bin/";
    const std::string assemble = "cd '" + dir_.string() + "' && '" + bin + "tarn05k' --assemble key_toggle.asm";
    ASSERT_EQ(std::system(assemble.c_str()), 0);
    tmux_.StartScript(dir_ / "run.sh", "cd '" + dir_.string() + "'\n"
                                       "ZEV05K_LPT1=sim-pod:pod '" + bin + "zev05k' '*' key_toggle\n");
  }
  void TearDown() override {
    tmux_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string Screen() { return tmux_.Pane(); }
  fs::path Log() const { return dir_ / "pod" / "transfers.log"; }
  void SetLevels(const std::string& text) {
    // Written aside and renamed, as an editor saves, so the pod never reads half a file.
    std::ofstream(dir_ / "pod" / "levels.new") << text;
    fs::rename(dir_ / "pod" / "levels.new", dir_ / "pod" / "levels.txt");
  }

  fs::path dir_;
  kit_test::TmuxSession tmux_{"zev05k_pod_" + std::to_string(getpid()), "zevpod"};
};

TEST_F(PodInTmux, ProgramDrivesThePodAndSeesItsInput) {
  ASSERT_TRUE(tmux_.WaitFor("POD:ENABLED")) << Screen();
  // RSP, CLRX, CLR PORTA, BSET 0,DDRA, CLR LASTKEY.
  tmux_.Line("st 5");
  ASSERT_TRUE(WaitForFile(Log(), "04 01 DDRA")) << ReadFile(Log());
  const std::string early = ReadFile(Log());
  EXPECT_LT(early.find("00 00 PORTA"), early.find("04 01 DDRA")) << early;
  EXPECT_TRUE(tmux_.WaitFor("DDRA  01")) << Screen();

  // The button on PA7 goes down: the pod asks for attention and the prompt
  // shows the new level.
  SetLevels("PORTA 80\n");
  EXPECT_TRUE(tmux_.WaitFor("PRTA  80")) << Screen();
  EXPECT_NE(ReadFile(Log()).find("levels 80 0 reset 1 irq 1"), std::string::npos);

  // The program sees the key and lights the LED on PA0.
  tmux_.Line("go");
  EXPECT_TRUE(WaitForFile(Log(), "00 81 PORTA")) << ReadFile(Log());
  tmux_.Send("Space");  // stops the run
  EXPECT_TRUE(tmux_.WaitFor("Operator interrupt.")) << Screen();
  EXPECT_TRUE(tmux_.WaitFor("PRTA  81")) << Screen();

  tmux_.Line("quit");
  ASSERT_TRUE(tmux_.WaitFor("<modes")) << Screen();
  EXPECT_NE(Screen().find("exit=0"), std::string::npos) << Screen();
}

// The pod pulls RESET low while a command line is half typed: the message
// stands on a row of its own, the reset's register line follows, and the
// prompt comes back below with what was typed, so the line goes on.
TEST_F(PodInTmux, ResetFromThePodAtThePromptGivesThePromptBack) {
  ASSERT_TRUE(tmux_.WaitFor("POD:ENABLED")) << Screen();
  tmux_.Send("-l 'md'");
  ASSERT_TRUE(tmux_.WaitFor("\u2502>md")) << Screen();
  SetLevels("RESET 0\n");
  const auto promptAgain = [this] {
    const std::string pane = Screen();
    const std::size_t message = pane.find("\u2502POD CAUSED RESET");
    return message != std::string::npos && pane.find("\n\u2502>md", message) != std::string::npos;
  };
  EXPECT_TRUE(kit_test::TmuxSession::WaitUntil(promptAgain)) << Screen();
  tmux_.Line(" 3f0");
  EXPECT_TRUE(tmux_.WaitFor("03F0  02")) << Screen();

  tmux_.Line("quit");
  ASSERT_TRUE(tmux_.WaitFor("<modes")) << Screen();
}

}  // namespace
