// The demo program in a real terminal: tmux gives it an 80 x 25 pane, sends
// keys and reads the screen back. Also checks that the terminal comes back
// in its normal modes however the program ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

class DemoInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    demo_ = std::string(KIT_BINARY_DIR) + "/bin/textui_demo";
    ASSERT_TRUE(fs::exists(demo_)) << demo_;
    dir_ = fs::temp_directory_path() / ("kit_tmux_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // The wrapper runs the demo under its own pid, then reports how it ended
    // and the terminal modes it left behind.
    tmux_.StartScript(dir_ / "run.sh",
                      "export LANG=C.UTF-8 LC_ALL=C.UTF-8\n"  // box characters as Unicode, whatever the caller's locale
                      "export SHELL=/bin/sh PS1='$ '\n"
                      "printf '\\033[H\\033[2J'\n"  // a clean pane for each run
                      "ulimit -c 0\n"
                      "trap : INT\n"  // a Ctrl-C that ends the demo leaves this script running
                      "sh -c 'echo $$ > \"$1\"; exec \"$2\" $DEMO_ARGS' sh '" +
                          (dir_ / "pid").string() + "' '" + demo_ + "'\n");
    // Let the first run write its pid before a test respawns the pane: a
    // late write would leave the old pid for the next run's signal.
    ASSERT_GT(WaitForPid(), 0);
    ASSERT_TRUE(WaitForFullScreen()) << Screen();
  }

  void TearDown() override {
    tmux_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string Tmux(const std::string& args) { return tmux_.Run(args); }
  std::string Screen() { return tmux_.Pane(); }
  void Send(const std::string& keys) { tmux_.Send(keys); }
  bool WaitFor(const std::string& text) { return tmux_.WaitFor(text); }

  // The demo has taken the terminal: the pane is on its alternate screen
  // and shows the demo's frame.
  bool WaitForFullScreen() {
    return kit_test::TmuxSession::WaitUntil([&] {
      return Tmux("display -p -t demo '#{alternate_on}'") == "1\n" &&
             Screen().find("Kit demo") != std::string::npos;
    });
  }
  // The demo has started and written its process id.
  pid_t WaitForPid() {
    pid_t pid = 0;
    kit_test::TmuxSession::WaitUntil([&] { return (pid = DemoPid()) > 0; });
    return pid;
  }

  pid_t DemoPid() {
    std::ifstream in(dir_ / "pid");
    pid_t pid = 0;
    in >> pid;
    return pid;
  }

  std::string demo_;
  fs::path dir_;
  kit_test::TmuxSession tmux_{"kit_" + std::to_string(getpid()), "demo"};
};

TEST_F(DemoInTmux, KeysReachTheProgramAndTheScreenReadsBack) {
  ASSERT_TRUE(WaitForFullScreen()) << Screen();
  std::string screen = Screen();
  EXPECT_NE(screen.find("\xe2\x95\x94"), std::string::npos) << "double frame corner";
  EXPECT_NE(screen.find("\xe2\x96\x91"), std::string::npos) << "shade background";

  // The sixteen PC colours in PC order reach the terminal as its ANSI
  // colours (the PC counts blue as 1, ANSI red).
  std::string colours;
  std::string row8 = Tmux("capture-pane -e -p -t demo -S 7 -E 7");
  for (std::size_t at = row8.find("\x1b["); at != std::string::npos; at = row8.find("\x1b[", at + 1)) {
    std::size_t end = row8.find('m', at);
    std::string params = row8.substr(at + 2, end - at - 2) + ";";
    for (std::size_t p = 0, q; (q = params.find(';', p)) != std::string::npos; p = q + 1) {
      int code = std::atoi(params.substr(p, q - p).c_str());
      if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) colours += std::to_string(code) + " ";
    }
  }
  EXPECT_NE(colours.find("30 34 32 36 31 35 33 37 90 94 92 96 91 95 93 97"), std::string::npos)
      << colours;

  struct KeyCase {
    const char* tmuxKey;
    const char* shown;
  };
  for (const KeyCase& c : {KeyCase{"F5", "F5"}, KeyCase{"S-F4", "Shift-F4"},
                           KeyCase{"C-F3", "Ctrl-F3"}, KeyCase{"M-F2", "Alt-F2"},
                           KeyCase{"C-Left", "Ctrl-Left"}, KeyCase{"C-PageUp", "Ctrl-PgUp"},
                           KeyCase{"Home", "Home"}, KeyCase{"DC", "Del"}, KeyCase{"M-b", "Alt-B"},
                           KeyCase{"Escape", "Esc"}, KeyCase{"C-k", "^K"}}) {
    Send(c.tmuxKey);
    // capture-pane drops trailing blanks: the name ends the line.
    EXPECT_TRUE(WaitFor(std::string("Last key: ") + c.shown + "\n")) << c.tmuxKey << "\n" << Screen();
  }

  // The menu: a sub-menu opens upward, a pick list opens from it.
  Send("F10");
  ASSERT_TRUE(WaitFor("Widgets")) << Screen();
  Send("Enter");
  ASSERT_TRUE(WaitFor("Pick list")) << Screen();
  Send("Down Enter");
  ASSERT_TRUE(WaitFor("Entry 9")) << Screen();
  Send("End Enter");
  EXPECT_TRUE(WaitFor("Picked Entry 40")) << Screen();

  // A terminal that shrinks below 80 x 25 gets a message, then the screen
  // comes back whole when it grows again.
  Tmux("resize-window -t demo -x 60 -y 20");
  EXPECT_TRUE(WaitFor("80 x 25 needed, 60 x 20 now.")) << Screen();
  Tmux("resize-window -t demo -x 80 -y 25");
  EXPECT_TRUE(WaitFor("Kit demo")) << Screen();
  EXPECT_TRUE(WaitFor("Picked Entry 40")) << Screen();

  Send("M-x");
  ASSERT_TRUE(WaitFor("<modes")) << Screen();
  screen = Screen();
  EXPECT_NE(screen.find("exit=0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("icanon echo"), std::string::npos) << screen;
}

TEST_F(DemoInTmux, ASignalOrACrashStillRestoresTheTerminal) {
  struct SignalCase {
    int sig;
    const char* exit;
  };
  for (const SignalCase& c : {SignalCase{SIGTERM, "exit=143"}, SignalCase{SIGINT, "exit=130"},
                              SignalCase{SIGHUP, "exit=129"}, SignalCase{SIGSEGV, "exit=139"},
                              SignalCase{SIGABRT, "exit=134"}}) {
    fs::remove(dir_ / "pid");
    Tmux("respawn-pane -k -t demo 'sh " + (dir_ / "run.sh").string() + "'");
    const pid_t pid = WaitForPid();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForFullScreen()) << Screen();
    ASSERT_EQ(kill(pid, c.sig), 0);
    ASSERT_TRUE(WaitFor("<modes")) << Screen();
    std::string screen = Screen();
    EXPECT_NE(screen.find(c.exit), std::string::npos) << screen;
    EXPECT_NE(screen.find("icanon echo"), std::string::npos) << screen;
    EXPECT_EQ(Tmux("display -p -t demo '#{alternate_on}'"), "0\n");
  }
}

// Bytes the way rxvt and the Linux console send them (tmux itself sends
// xterm's forms): ESC [ 23~ is Shift-F1 there and F11 in xterm.
TEST_F(DemoInTmux, EachTerminalTypeGetsItsOwnSequences) {
  struct TermCase {
    const char* term;
    const char* hex;
    const char* shown;
  };
  for (const TermCase& c : {TermCase{"rxvt-unicode", "1b 5b 32 33 7e", "Shift-F1"},
                            TermCase{"rxvt-unicode", "1b 5b 38 5e", "Ctrl-End"},
                            TermCase{"linux", "1b 5b 32 33 7e", "Shift-F1"},
                            TermCase{"linux", "1b 5b 5b 43", "F3"},
                            TermCase{"xterm", "1b 5b 32 33 7e", "F11"}}) {
    fs::remove(dir_ / "pid");
    Tmux(std::string("respawn-pane -k -t demo 'env TERM=") + c.term + " sh " +
         (dir_ / "run.sh").string() + "'");
    WaitForPid();
    // The console has no alternate screen: wait for the demo's own text.
    ASSERT_TRUE(WaitFor("Press F10 for the menu")) << c.term << "\n" << Screen();
    Send(std::string("-H ") + c.hex);
    EXPECT_TRUE(WaitFor(std::string("Last key: ") + c.shown + "\n")) << c.term << "\n" << Screen();
  }
}

TEST_F(DemoInTmux, WithCtrlCAsASignalTheOtherControlKeysStayKeys) {
  fs::remove(dir_ / "pid");
  Tmux("respawn-pane -k -t demo 'env DEMO_ARGS=--ctrl-c-ends sh " + (dir_ / "run.sh").string() + "'");
  WaitForPid();
  ASSERT_TRUE(WaitForFullScreen()) << Screen();
  for (const char* key : {"C-s", "C-q", "C-v", "C-o"}) {
    Send(key);
    std::string shown = std::string("Last key: ^") + static_cast<char>(std::toupper(key[2])) + "\n";
    EXPECT_TRUE(WaitFor(shown)) << key << "\n" << Screen();
  }
  Send("C-c");
  ASSERT_TRUE(WaitFor("<modes")) << Screen();
  EXPECT_NE(Screen().find("exit=130"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("icanon echo"), std::string::npos) << Screen();
}

TEST_F(DemoInTmux, AChildProgramGetsACookedTerminalAndGivesItBack) {
  ASSERT_TRUE(WaitForFullScreen()) << Screen();
  Send("F10");
  ASSERT_TRUE(WaitFor("System")) << Screen();
  Send("s");
  ASSERT_TRUE(WaitFor("Shell")) << Screen();
  Send("s");
  ASSERT_TRUE(WaitFor("Type exit to return")) << Screen();
  EXPECT_EQ(Tmux("display -p -t demo '#{alternate_on}'"), "0\n");
  Send("'stty -a | tr \" ;\" \"\\n\\n\" | grep -x -e icanon -e -icanon -e echo -e -echo | tr \"\\n\" \" \"; echo \"<child\"' Enter");
  ASSERT_TRUE(WaitFor("icanon echo <child")) << Screen();
  Send("exit Enter");
  ASSERT_TRUE(WaitFor("Back from the shell (0)")) << Screen();
  EXPECT_TRUE(WaitForFullScreen()) << Screen();
  // Raw again: Ctrl-C and Ctrl-Z are keys, not signals.
  Send("C-c");
  EXPECT_TRUE(WaitFor("Last key: ^C\n")) << Screen();
  Send("C-z");
  EXPECT_TRUE(WaitFor("Last key: ^Z\n")) << Screen();
}

}  // namespace
