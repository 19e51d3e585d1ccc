// The real tarn05k in a terminal: open a file, type, move, split a window,
// leave with Alt-X, and the terminal comes back as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

TEST(EditorInTerminal, OpenTypeMoveSplitAndLeave) {
  if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string id = std::to_string(::getpid());
  const fs::path folder = fs::temp_directory_path() / ("editor_tmux_" + id);
  fs::create_directories(folder);
  std::ofstream(folder / "prog.asm") << "        ORG   $0200\r\nSTART   LDA   #1\r\n        BRA   START\r\n\x1A";
  kit_test::TmuxSession tmux("editor_tmux_" + id, "edit");
  tmux.StartScript(folder / "run.sh", "cd '" + folder.string() + "'\n"
                                      "'" KIT_BINARY_DIR "/bin/tarn05k' prog.asm\n");
  // The workbench banner waits for a key.
  ASSERT_TRUE(tmux.WaitFor("hit any key")) << tmux.Pane();
  tmux.Send("Space");
  ASSERT_TRUE(tmux.WaitFor("prog.asm")) << tmux.Pane();
  ASSERT_TRUE(tmux.WaitFor("Line 1 ")) << tmux.Pane();
  EXPECT_TRUE(tmux.WaitFor("START   LDA   #1"));

  tmux.Send("Down End");
  tmux.Send("-l ' ; load'");
  tmux.Send("Enter");
  tmux.Send("-l '        CLRX'");
  ASSERT_TRUE(tmux.WaitFor("Line 3     Col 13")) << tmux.Pane();
  EXPECT_TRUE(tmux.WaitFor("START   LDA   #1 ; load\n        CLRX\n        BRA   START"))
      << tmux.Pane();
  EXPECT_TRUE(tmux.WaitFor("Save"));

  // Alt-F3 splits the screen and asks for the file of the new window.
  tmux.Send("M-F3");
  ASSERT_TRUE(tmux.WaitFor(" Pathname of file")) << tmux.Pane();
  tmux.Send("C-x");
  tmux.Send("-l 'other.asm'");
  tmux.Send("Enter");
  ASSERT_TRUE(tmux.WaitFor("other.asm")) << tmux.Pane();
  EXPECT_TRUE(tmux.WaitFor(" New File"));
  tmux.Send("-l 'NOP'");
  EXPECT_TRUE(tmux.WaitFor("\nNOP")) << tmux.Pane();

  // Alt-X closes the window (asking about an unsaved text); the editor
  // ends with its last window.
  tmux.Send("M-x");
  ASSERT_TRUE(tmux.WaitFor(" other.asm not saved. Save? (Y/N)")) << tmux.Pane();
  tmux.Send("n");
  ASSERT_TRUE(tmux.WaitFor("Line 3     Col 13")) << tmux.Pane();
  tmux.Send("M-x");
  ASSERT_TRUE(tmux.WaitFor(" prog.asm not saved. Save? (Y/N)")) << tmux.Pane();
  tmux.Send("y");
  ASSERT_TRUE(tmux.WaitFor("<modes")) << tmux.Pane();
  std::ifstream saved(folder / "prog.asm");
  const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("START   LDA   #1 ; load\r\n        CLRX\r\n"), std::string::npos) << bytes;
  EXPECT_FALSE(fs::exists(folder / "other.asm"));
  const std::string pane = tmux.Pane();
  EXPECT_NE(pane.find("exit=0"), std::string::npos) << pane;
  EXPECT_NE(pane.find("icanon echo"), std::string::npos) << pane;
  tmux.Stop();
  fs::remove_all(folder);
}

}  // namespace
