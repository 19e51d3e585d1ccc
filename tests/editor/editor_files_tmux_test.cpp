// tarn05k in a real terminal: an example source is loaded, changed, saved
// with ^K^S, left with Alt-X, loaded again and saved again; the bytes on
// disk are checked after each step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorFilesInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(KIT_BINARY_DIR) + "/bin/tarn05k";
    ASSERT_TRUE(fs::exists(program_)) << program_;
    dir_ = fs::temp_directory_path() / ("tarn05k_files_tmux_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::copy_file(fs::path(KIT_SOURCE_DIR) / "examples" / "port_toggle.asm", dir_ / "port_toggle.asm");
    original_ = Bytes(dir_ / "port_toggle.asm");
  }
  void TearDown() override {
    tmux_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Two runs of tarn05k on the example in one pane; between them the
  // script waits for a line, so the file can be checked meanwhile.
  void StartSession() {
    const std::string run = "'" + program_ + "' port_toggle.asm\n";
    tmux_.StartScript(dir_ / "run.sh", "cd '" + dir_.string() + "'\n" + run + "echo \"first=$?\"\nread line\n" + run);
  }
  void PassTheBanner() {
    // The workbench banner waits for a key.
    ASSERT_TRUE(tmux_.WaitFor("hit any key")) << tmux_.Pane();
    tmux_.Send("Space");
    ASSERT_TRUE(tmux_.WaitFor("port_toggle.asm")) << tmux_.Pane();
    ASSERT_TRUE(tmux_.WaitFor("F1-Help")) << tmux_.Pane();
  }
  void SaveAndLeave(const std::string& ended) {
    tmux_.Send("C-k C-s");
    tmux_.Send("M-x");
    ASSERT_TRUE(tmux_.WaitFor(ended)) << tmux_.Pane();
  }

  std::string program_;
  fs::path dir_;
  std::string original_;
  kit_test::TmuxSession tmux_{"tarn05k_files_" + std::to_string(::getpid()), "tarn"};
};

TEST_F(EditorFilesInTmux, ChangeSaveReloadAndSaveAgain) {
  ASSERT_FALSE(original_.empty());
  StartSession();
  PassTheBanner();
  tmux_.Send("-l '; edited'");
  tmux_.Send("Enter");
  ASSERT_TRUE(tmux_.WaitFor("; edited")) << tmux_.Pane();
  SaveAndLeave("first=0");
  const std::string changed = "; edited\n" + original_;
  EXPECT_EQ(Bytes(dir_ / "port_toggle.asm"), changed);
  EXPECT_EQ(Bytes(dir_ / "port_toggle.BAK"), original_);

  tmux_.Send("Enter");  // the second run
  PassTheBanner();
  EXPECT_TRUE(tmux_.WaitFor("; edited")) << tmux_.Pane();
  SaveAndLeave("exit=0");
  EXPECT_EQ(Bytes(dir_ / "port_toggle.asm"), changed);  // an unchanged Linux file comes back as it was
  EXPECT_EQ(Bytes(dir_ / "port_toggle.BAK"), changed);
}

}  // namespace
