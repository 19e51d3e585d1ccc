#pragma once
// The terminal window on a memory screen, with a fake editor around it and
// a pseudo-terminal as COM1.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/memory_backend.h"
#include "platform/screen.h"
#include "pty_pair.h"
#include "serial/comm_terminal.h"

namespace serial_test {

// The characters of a row of a shown screen.
inline std::string SeenText(const plat::CellGrid& cells, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count && c <= plat::kScreenCols; ++c) {
    text += static_cast<char>(cells[(row - 1) * plat::kScreenCols + c - 1].ch);
  }
  return text;
}

// The editor as the terminal sees it: it paints its rows so a test can see
// where the editor ends, and records what it was asked.
class FakeHost final : public serial::TerminalHost {
 public:
  explicit FakeHost(plat::Screen& screen) : screen_(screen) {}

  int OpenWindowCount() override { return windows; }
  void SetEditorLastRow(int row) override {
    lastRow = row;
    rowsSet.push_back(row);
  }
  void RedrawEditor() override {
    ++redraws;
    for (int row = 2; row <= lastRow; ++row) {
      screen_.WriteAt(row, 1, std::string(plat::kScreenCols, 'e'), 0x1E);
    }
    screen_.WriteAt(lastRow + 1, 1, std::string(plat::kScreenCols, 'k'), 0x1E);
    screen_.SetCursor(2, 1);
  }
  void ScrollEditor(plat::Key key) override { scrolls.push_back(key); }
  void ShowHelp() override { ++helps; }
  serial::CommSettings Settings() override { return settings; }
  serial::TerminalColours Colours() override { return colours; }

  int windows = 1;
  int lastRow = 24;
  std::vector<int> rowsSet;
  int redraws = 0;
  std::vector<plat::Key> scrolls;
  int helps = 0;
  serial::CommSettings settings;
  serial::TerminalColours colours;

 private:
  plat::Screen& screen_;
};

// Keys from a queue; at each read it keeps the prompt line as shown, which
// is what the user saw when pressing that key. When the terminal has waited
// idle with the queue dry for a while it gets F10 (and ranDry says so), so
// a faulty loop ends the test instead of hanging it.
class TestKeyboard final : public plat::Keyboard {
 public:
  explicit TestKeyboard(const plat::MemoryDisplay& display) : display_(display) {}
  bool KeyPressed() override { return !keys_.empty(); }
  plat::Key ReadKey() override {
    std::string prompt;
    for (int col = 0; col < plat::kScreenCols; ++col) {
      prompt += static_cast<char>(display_.Shown()[col].ch);
    }
    promptsSeen.push_back(prompt);
    cursorsSeen.push_back(display_.ShownCursor());
    screensSeen.push_back(display_.Shown());
    if (keys_.empty()) {
      ranDry = true;
      return plat::keys::kEsc;
    }
    plat::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool WaitForKey(int) override {
    if (keys_.empty() && ++idleWaits_ > kIdleWaitsBeforeF10) {
      ranDry = true;
      keys_.push_back(plat::keys::F(10));
    }
    return !keys_.empty();
  }
  void PushKey(plat::Key key) override { keys_.push_front(key); }
  bool AltHeld() override { return false; }

  void Feed(std::initializer_list<plat::Key> keys) { keys_.insert(keys_.end(), keys); }
  void FeedText(const std::string& text) {
    for (char c : text) keys_.push_back(plat::Key::Char(static_cast<uint8_t>(c)));
  }
  std::size_t Waiting() const { return keys_.size(); }

  bool ranDry = false;
  std::vector<std::string> promptsSeen;
  std::vector<plat::CursorState> cursorsSeen;
  std::vector<plat::CellGrid> screensSeen;

 private:
  static constexpr int kIdleWaitsBeforeF10 = 200;
  const plat::MemoryDisplay& display_;
  int idleWaits_ = 0;
  std::deque<plat::Key> keys_;
};

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.Ok());
    setenv("TARN05K_COM1", pty.SlaveName().c_str(), 1);
    dir_ = std::filesystem::temp_directory_path() /
           ("serial_terminal_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);  // left by an earlier run with this process id
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    terminal.Leave();
    unsetenv("TARN05K_COM1");
    std::filesystem::remove_all(dir_);
  }

  std::string Row(int row, int col = 1, int count = -1) const {
    return screen.TextAt(row, col, count);
  }
  // The terminal area's rows, blanks at their ends cut, one per line.
  std::string AreaText() const {
    std::string text;
    const plat::Rect area = terminal.Area();
    for (int row = area.top; row <= area.bottom; ++row) {
      std::string line = screen.TextAt(row, area.left, area.Width());
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    return text;
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string TempPath(const std::string& name) const { return (dir_ / name).string(); }

  PtyPair pty;
  plat::MemoryDisplay display;
  plat::Screen screen{display};
  FakeHost host{screen};
  TestKeyboard keyboard{display};
  plat::FakeClock clock;
  serial::CommTerminal terminal{host, screen, keyboard, clock};

 private:
  std::filesystem::path dir_;
};

}  // namespace serial_test
