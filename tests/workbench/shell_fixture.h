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
  void AddWindowNamed(const std::string& name) override { namedWindows.push_back(name); }
  std::size_t PathnamePromptChars() override { return 61; }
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
  std::vector<std::string> namedWindows;  // AddWindowNamed
  long shownLine = 0;
  int saves = 0;
  int closes = 0;
  int redraws = 0;
  int lastRow = 24;

 private:
  plat::Screen& screen_;
};

// How a test's keys arrive.
enum class Pace {
  kAtOnce,      // every queued key is there for the first poll
  kAfterwards,  // polls see none: keys typed once a run (an assembly) ended
  kAsTyped,     // the next key once the program waits for one (or reads it)
};

// Keys from a queue; at each read it keeps what the display showed and
// where the cursor was. When the queue is empty a read gives Esc, or, with
// leaveWhenDry, the keys that leave the workbench (Esc out of a window,
// Alt-X, N at a save question), giving up with an exception if the
// program still goes on.
class TestKeyboard final : public plat::Keyboard {
 public:
  TestKeyboard(plat::MemoryKeyboard& keys, const plat::MemoryDisplay& display)
      : keys_(keys), display_(display) {}
  bool KeyPressed() override;
  plat::Key ReadKey() override;
  bool WaitForKey(int /*timeoutMs*/) override {
    waited_ = true;
    return KeyPressed();
  }
  void PushKey(plat::Key key) override { keys_.PushKey(key); }
  bool AltHeld() override { return false; }
  int DryReads() const { return dryReads_; }

  Pace pace = Pace::kAtOnce;
  bool leaveWhenDry = false;
  std::vector<plat::CellGrid> seen;
  std::vector<plat::CursorState> cursors;

 private:
  plat::MemoryKeyboard& keys_;
  const plat::MemoryDisplay& display_;
  bool waited_ = false;
  int dryReads_ = 0;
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
  TestKeyboard keyboard{keys, display};
  plat::FakeClock clock;
  plat::NoHandOver handOver;
  std::ostringstream console;
  FakeEditor editor{screen};
  ChildLog children;
  std::unique_ptr<NoSerialTerminal> serial;
  std::unique_ptr<tarn::Shell> shell;
};

}  // namespace tarn::testing
