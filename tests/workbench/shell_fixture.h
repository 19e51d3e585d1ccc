#pragma once
// The workbench shell on the memory screen, with an editor stand-in that
// holds one text and records what the shell asked of it, in a scratch
// folder that is the current folder while a test runs.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/line_source.h"
#include "platform/clock.h"
#include "platform/hand_over.h"
#include "platform/memory_backend.h"
#include "tests/workbench/batch_fixture.h"
#include "workbench/shell.h"

namespace tarn::testing {

class FakeEditor final : public EditorPort {
 public:
  explicit FakeEditor(plat::Screen& screen) : screen_(screen) {}

  int WindowCount() override { return windows; }
  std::string CurrentFileName() override { return fileName; }
  LineSource& CurrentText() override { return text; }
  int ShowLine(long line) override;
  void ShowPromptLine(std::string_view message) override;
  void ClearPromptLine() override;
  std::optional<std::string> PromptFileName(std::string_view prompt) override;
  std::string DefaultExtension() override { return "asm"; }
  void StuffKeys(std::string_view keyBytes) override { stuffed += keyBytes; }
  std::string KeysOf(int command) override { return command == 46 ? std::string("\0\x6a", 2) : ""; }
  void RunCommand(int command) override { commands.push_back(command); }
  void SaveCurrentWindow() override { ++saves; }
  bool CloseCurrentWindow() override;
  void SaveAndCloseCurrentWindow() override;
  bool Ended() override { return windows == 0; }
  void SetEditorLastRow(int row) override { lastRow = row; }
  void RedrawAll() override { ++redraws; }
  uint8_t Colour(ShellColour slot) override;

  static constexpr int kFirstTextRow = 3;  // one window on rows 2..24

  MemoryLineSource text;
  std::string fileName = "NONAME.ASM";
  int windows = 1;
  bool keepOnClose = false;            // Esc at the save question
  std::vector<std::string> answers;    // for PromptFileName, in turn
  std::vector<std::string> prompts;    // prompts asked
  std::vector<std::string> messages;   // prompt-line texts shown
  std::string stuffed;
  std::vector<int> commands;
  long shownLine = 0;
  int saves = 0;
  int closes = 0;
  int redraws = 0;
  int lastRow = 24;

 private:
  plat::Screen& screen_;
};

// Keys from a queue; at each read it keeps what the display showed. With
// typedLater set, waiting keys are not seen by a poll (keys typed after an
// assembly ended, not during it).
class ShellKeyboard final : public plat::Keyboard {
 public:
  ShellKeyboard(plat::MemoryKeyboard& keys, const plat::MemoryDisplay& display)
      : keys_(keys), display_(display) {}
  bool KeyPressed() override { return !typedLater && keys_.KeyPressed(); }
  plat::Key ReadKey() override {
    seen.push_back(display_.Shown());
    cursors.push_back(display_.ShownCursor());
    return keys_.ReadKey();
  }
  bool WaitForKey(int timeoutMs) override { return KeyPressed() && keys_.WaitForKey(timeoutMs); }
  void PushKey(plat::Key key) override { keys_.PushKey(key); }
  bool AltHeld() override { return false; }

  bool typedLater = false;
  std::vector<plat::CellGrid> seen;
  std::vector<plat::CursorState> cursors;

 private:
  plat::MemoryKeyboard& keys_;
  const plat::MemoryDisplay& display_;
};

// Runs nothing: records the argument vectors.
struct ChildLog {
  std::vector<std::vector<std::string>> runs;
  plat::ChildResult result{true, 0, {}};
};

class ShellTest : public BatchFolderTest {
 protected:
  void SetUp() override;

  // The text of a row as shown when the i-th key was read.
  std::string SeenRow(std::size_t read, int row, int col = 1, int count = 80) const;
  uint8_t SeenAttr(std::size_t read, int row, int col) const;
  std::string LastRow(int row, int col = 1, int count = 80) const {
    return SeenRow(keyboard.seen.size() - 1, row, col, count);
  }
  std::string Row(int row) const { return screen.TextAt(row); }

  plat::MemoryDisplay display;
  plat::Screen screen{display};
  plat::MemoryKeyboard keys;
  ShellKeyboard keyboard{keys, display};
  plat::FakeClock clock;
  plat::NoHandOver handOver;
  std::ostringstream console;
  FakeEditor editor{screen};
  ChildLog children;
  std::unique_ptr<NoSerialTerminal> serial;
  std::unique_ptr<tarn::Shell> shell;
};

}  // namespace tarn::testing
