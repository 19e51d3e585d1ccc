// zev05k in a real terminal: tmux gives it an 80 x 25 pane, sends keys and
// reads the screen back; the terminal must come back in its normal modes
// at QUIT and after a signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/commands/object_fixtures.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zev::testing::SRecord;

class ScreenInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(KIT_BINARY_DIR) + "/bin/zev05k";
    ASSERT_TRUE(fs::exists(program_)) << program_;
    dir_ = fs::temp_directory_path() /
           ("zev05k_tmux_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // LDA #$42; loop: STA $E0; INCA; BRA loop; reset vector $0200.
    std::ofstream(dir_ / "count.s19") << SRecord(0x200, {0xA6, 0x42, 0xB7, 0xE0, 0x4C, 0x20, 0xFB})
                                      << SRecord(0x3FE, {0x02, 0x00}) << "S9030000FC\r\n";
    tmux_.StartScript(dir_ / "run.sh", "printf '\\033[H\\033[2J'\n"
                                       "cd '" + dir_.string() + "'\n"
                                       "ulimit -c 0\n"
                                       "sh -c 'echo $$ > pid; exec \"$1\" count' sh '" + program_ + "'\n");
  }

  void TearDown() override {
    tmux_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string Tmux(const std::string& args) { return tmux_.Run(args); }
  std::string Screen() { return tmux_.Pane(); }
  void Send(const std::string& keys) { tmux_.Send(keys); }
  void Line(const std::string& text) { tmux_.Line(text); }
  bool WaitFor(const std::string& text) { return tmux_.WaitFor(text); }

  // After the program: its exit status was reported, the pane left the
  // alternate screen and the line discipline is back to canonical with echo.
  void ExpectTerminalRestored(const std::string& exitLine) {
    ASSERT_TRUE(WaitFor("<modes")) << Screen();
    const std::string shown = Screen();
    EXPECT_NE(shown.find(exitLine), std::string::npos) << shown;
    EXPECT_NE(shown.find("icanon echo <modes"), std::string::npos) << shown;
    EXPECT_EQ(Tmux("display -p -t zev '#{alternate_on}'"), "0\n");
    EXPECT_EQ(shown.find("DEBUG F1"), std::string::npos) << shown;
  }

  std::string program_;
  fs::path dir_;
  kit_test::TmuxSession tmux_{"zev05k_" + std::to_string(getpid()), "zev"};
};

TEST_F(ScreenInTmux, StepBreakpointGoAndQuit) {
  ASSERT_TRUE(WaitFor("press any key to continue")) << Screen();
  Send("Enter");
  ASSERT_TRUE(WaitFor("DEBUG F1")) << Screen();
  EXPECT_TRUE(WaitFor("PC 0200")) << Screen();
  EXPECT_TRUE(WaitFor("0200        A642   LDA #42               ;PC")) << Screen();

  Line("st");
  EXPECT_TRUE(WaitFor("PC 0202")) << Screen();
  EXPECT_TRUE(WaitFor("Acc  42")) << Screen();
  EXPECT_TRUE(WaitFor(";tr")) << Screen();

  Line("br 204");
  Line("go");
  EXPECT_TRUE(WaitFor("Preset breakpoint encountered.")) << Screen();
  EXPECT_TRUE(WaitFor("PC 0204")) << Screen();
  EXPECT_TRUE(WaitFor("00E0  42 XX")) << Screen();

  Line("quit");
  ExpectTerminalRestored("exit=0");
}

struct SignalCase {
  int signal;
  const char* exitLine;  // as the shell reports a death by that signal
};

class ScreenSignals : public ScreenInTmux, public ::testing::WithParamInterface<SignalCase> {};

// A kill, a hang-up and a crash all leave the terminal usable.
TEST_P(ScreenSignals, TerminalComesBackAfterASignal) {
  ASSERT_TRUE(WaitFor("press any key to continue")) << Screen();
  Send("Enter");
  ASSERT_TRUE(WaitFor("DEBUG F1")) << Screen();
  Line("go");  // runs until the signal
  // A free run blanks the MEMORY window's bytes.
  ASSERT_TRUE(WaitFor("-- -- -- -- -- -- -- --")) << Screen();
  std::ifstream pidFile(dir_ / "pid");
  pid_t pid = 0;
  pidFile >> pid;
  ASSERT_GT(pid, 0);
  ::kill(pid, GetParam().signal);
  ExpectTerminalRestored(GetParam().exitLine);
}

INSTANTIATE_TEST_SUITE_P(Signals, ScreenSignals,
                         ::testing::Values(SignalCase{SIGTERM, "exit=143"},
                                           SignalCase{SIGHUP, "exit=129"},
                                           SignalCase{SIGSEGV, "exit=139"}));

}  // namespace
