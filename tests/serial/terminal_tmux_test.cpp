// The whole workbench in a real terminal with a pseudo-terminal on COM1 and
// a small echo process on its other end: F7 opens the COMM WINDOW, typed
// text comes back as the echo, F6 downloads a file, a shell leaves the
// line open and the terminal comes back, F10 puts the line back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "pty_pair.h"
#include "tests/support/tmux_session.h"

namespace serial_test {
namespace {

namespace fs = std::filesystem;

// The board: echoes every byte and keeps what it got.
class EchoBoard {
 public:
  explicit EchoBoard(const PtyPair& pty) : pty_(pty), thread_([this] { Run(); }) {}
  ~EchoBoard() {
    stop_ = true;
    thread_.join();
  }
  std::string Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  // Waits up to about ten seconds until the board has received text.
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (Received().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  void Run() {
    char buffer[256];
    while (!stop_) {
      pollfd p{pty_.Master(), POLLIN, 0};
      if (poll(&p, 1, 20) != 1) continue;
      const ssize_t n = read(pty_.Master(), buffer, sizeof buffer);
      if (n <= 0) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(n));
      }
      pty_.Send(std::string(buffer, static_cast<std::size_t>(n)));
    }
  }

  const PtyPair& pty_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

class TerminalInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(pty_.Ok());
    program_ = std::string(KIT_BINARY_DIR) + "/bin/tarn05k";
    ASSERT_TRUE(fs::exists(program_)) << program_;
    dir_ = fs::temp_directory_path() / ("tarn05k_comm_tmux_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "blink.asm") << "; toggles port A\r\n        ORG $200\r\n";
    std::ofstream(dir_ / "load.s19") << "S1130200A6FFB700\r\nS9030000FC\r\n";
    // Settings the line must get back after F10.
    termios cooked = pty_.Settings();
    cooked.c_lflag |= ICANON | ECHO;
    cfsetispeed(&cooked, B1200);
    cfsetospeed(&cooked, B1200);
    tcsetattr(pty_.Slave(), TCSANOW, &cooked);
    tmux_.StartScript(dir_ / "run.sh", "cd '" + dir_.string() + "'\n"
                                       "SHELL=/bin/sh TARN05K_COM1='" + pty_.SlaveName() + "' '" + program_ + "' blink.asm\n");
  }
  void TearDown() override {
    tmux_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  PtyPair pty_;
  std::string program_;
  fs::path dir_;
  kit_test::TmuxSession tmux_{"tarn05k_comm_" + std::to_string(getpid()), "comm"};
};

TEST_F(TerminalInTmux, TypeSeeTheEchoDownloadShellAndClose) {
  EchoBoard board(pty_);
  ASSERT_TRUE(tmux_.WaitFor("hit any key")) << tmux_.Pane();  // the banner
  tmux_.Send("Enter");
  ASSERT_TRUE(tmux_.WaitFor("toggles port A")) << tmux_.Pane();
  tmux_.Send("F7");
  ASSERT_TRUE(tmux_.WaitFor(" COMM WINDOW ")) << tmux_.Pane();
  EXPECT_TRUE(tmux_.WaitFor("F10-Close window")) << tmux_.Pane();

  tmux_.Send("-l 'hello board'");
  EXPECT_TRUE(board.WaitFor("hello board"));
  EXPECT_TRUE(tmux_.WaitFor("hello board")) << tmux_.Pane();

  tmux_.Send("F6");
  ASSERT_TRUE(tmux_.WaitFor("File to download :")) << tmux_.Pane();
  tmux_.Line("load.s19");
  EXPECT_TRUE(board.WaitFor("S1130200A6FFB700\r\nS9030000FC\r\n")) << board.Received();
  EXPECT_TRUE(tmux_.WaitFor("S9030000FC")) << tmux_.Pane();

  // Back to the editor (F7) and a shell (F9) with the terminal open: the
  // port stays ours meanwhile and the terminal comes back afterwards.
  tmux_.Send("F7");
  tmux_.Send("F9");
  ASSERT_TRUE(tmux_.WaitFor("Type EXIT to return to TARN")) << tmux_.Pane();
  tmux_.Line("exit");
  ASSERT_TRUE(tmux_.WaitFor("Hit any key to return")) << tmux_.Pane();
  tmux_.Send("Enter");
  ASSERT_TRUE(tmux_.WaitFor(" COMM WINDOW ")) << tmux_.Pane();
  tmux_.Send("-l 'back again'");
  EXPECT_TRUE(board.WaitFor("back again"));
  EXPECT_TRUE(tmux_.WaitFor("back again")) << tmux_.Pane();

  tmux_.Send("F10");
  for (int i = 0; i < 100 && tmux_.Pane().find(" COMM WINDOW ") != std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(tmux_.Pane().find(" COMM WINDOW "), std::string::npos) << tmux_.Pane();
  const termios after = pty_.Settings();
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_EQ(cfgetospeed(&after), B1200);
}

}  // namespace
}  // namespace serial_test
