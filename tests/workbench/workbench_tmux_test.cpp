// tarn05k in a real terminal: edit, assemble, fix, assemble, simulate and
// come back, then a shell and back; the terminal is restored at the end.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <chrono>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WorkbenchInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const std::string bin = std::string(KIT_BINARY_DIR) + "/bin";
    ASSERT_TRUE(fs::exists(bin + "/tarn05k"));
    ASSERT_TRUE(fs::exists(bin + "/zev05k"));
    dir_ = fs::temp_directory_path() / ("tarn05k_tmux_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    fs::copy_file(fs::path(KIT_SOURCE_DIR) / "examples/port_toggle.asm", dir_ / "port_toggle.asm");
    fs::copy_file(fs::path(KIT_SOURCE_DIR) / "examples/k1_ports.inc", dir_ / "k1_ports.inc");
    original_ = ReadFile(dir_ / "port_toggle.asm");
    tmux_.StartScript(dir_ / "run.sh", "printf '\\033[H\\033[2J'\n"
                                       "cd '" + dir_.string() + "'\n"
                                       "export SHELL=/bin/sh PS1='sh$ '\n"
                                       "'" + bin + "/tarn05k' port_toggle.asm\n");
  }
  void TearDown() override {
    tmux_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string Screen() { return tmux_.Pane(); }
  // Row n (1-based) of the pane with its colours as escape sequences.
  std::string ColouredRow(int row) {
    std::stringstream rows(tmux_.Run("capture-pane -e -p -t " + tmux_.Target()));
    std::string line;
    for (int i = 0; i < row && std::getline(rows, line); ++i) {
    }
    return line;
  }
  void Send(const std::string& keys) { tmux_.Send(keys); }
  bool WaitFor(const std::string& text) { return tmux_.WaitFor(text); }
  // Waits until the pane no longer shows text; false after about five seconds.
  bool WaitGone(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (Screen().find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  fs::path dir_;
  std::string original_;
  kit_test::TmuxSession tmux_{"tarn05k_" + std::to_string(getpid()), "tarn"};
};

TEST_F(WorkbenchInTmux, EditAssembleFixSimulateAndComeBack) {
  ASSERT_TRUE(WaitFor("TARN05K - The Integrated Assembler")) << Screen();
  Send("Space");
  ASSERT_TRUE(WaitFor("PAGEWIDTH !132")) << Screen();
  ASSERT_TRUE(WaitFor("port_toggle.asm")) << Screen();

  // Break line 1: XPAGEWIDTH is no operation.
  Send("C-f");
  Send("-l X");
  ASSERT_TRUE(WaitFor("XPAGEWIDTH")) << Screen();
  Send("F4");
  ASSERT_TRUE(WaitFor("error 11 Unrecognized operation.  Hit <ESC>")) << Screen();
  EXPECT_NE(ColouredRow(3).find("XPAGEWIDTH"), std::string::npos) << ColouredRow(3);
  EXPECT_NE(ColouredRow(3), ColouredRow(4));  // the failing row in the error colour
  Send("x");  // only Esc ends the message
  EXPECT_TRUE(WaitFor("error 11 Unrecognized operation.  Hit <ESC>"));
  // A lone Esc is told from the start of a key sequence by a pause.
  Send("Escape");
  ASSERT_TRUE(WaitGone("Hit <ESC>")) << Screen();

  // Fix it and assemble again.
  Send("Home");
  Send("C-f");
  Send("C-g");
  ASSERT_TRUE(WaitFor("         PAGEWIDTH !132")) << Screen();
  Send("F4");
  ASSERT_TRUE(WaitFor("Success  :  Hit any key")) << Screen();
  Send("Space");
  EXPECT_TRUE(fs::exists(dir_ / "port_toggle.s19"));
  EXPECT_TRUE(fs::exists(dir_ / "port_toggle.lst"));
  EXPECT_TRUE(fs::exists(dir_ / "port_toggle.map"));

  // F6: the changed text is saved on request, the simulator starts on it.
  Send("F6");
  ASSERT_TRUE(WaitFor("not saved. Save? (Y/N)")) << Screen();
  Send("y");
  ASSERT_TRUE(WaitFor("DEBUG F1")) << Screen();
  EXPECT_TRUE(WaitFor("RTIE")) << Screen();  // symbols from the map
  tmux_.Line("QUIT");

  // Back in the workbench on the same file, the text as it was.
  ASSERT_TRUE(WaitFor("F4-Assemble")) << Screen();
  ASSERT_TRUE(WaitFor("         PAGEWIDTH !132")) << Screen();
  EXPECT_EQ(Screen().find("XPAGEWIDTH"), std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "port_toggle.asm").find("         PAGEWIDTH !132"), std::string::npos);

  // F9: a shell, exit, a key, and the editor is back. The shell's last
  // output is still in view while the key is awaited.
  Send("F9");
  ASSERT_TRUE(WaitFor("*** Type EXIT to return to TARN ***")) << Screen();
  ASSERT_TRUE(WaitFor("sh$")) << Screen();
  tmux_.Line("echo shell-said-$((6*7)); exit");
  ASSERT_TRUE(WaitFor("Hit any key to return to TARN ...")) << Screen();
  EXPECT_NE(Screen().find("shell-said-42"), std::string::npos) << Screen();
  Send("Space");
  ASSERT_TRUE(WaitFor("         PAGEWIDTH !132")) << Screen();

  // Alt-X: an unchanged text closes without a question and tarn05k ends.
  Send("M-x");
  ASSERT_TRUE(WaitFor("<modes")) << Screen();
  EXPECT_NE(Screen().find("exit=0"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("icanon echo <modes"), std::string::npos) << Screen();
}

}  // namespace
