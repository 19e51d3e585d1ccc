// An editor on the memory screen and keyboard, driven key by key as a user
// types: each key is handled and the background work done before the next.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/memory_backend.h"

namespace tarn::testing {

using plat::Key;
namespace keys = plat::keys;

// The memory display, also keeping the prompt line of every frame shown, so
// a test can tell what a prompt or a message showed while it waited.
class RecordingDisplay final : public plat::Display {
 public:
  void Present(const plat::CellGrid& cells, const plat::CursorState& cursor) override {
    shown = cells;
    shownCursor = cursor;
    std::string row;
    for (int col = 0; col < plat::kScreenCols; ++col) row += static_cast<char>(cells[col].ch);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (promptRows.empty() || promptRows.back() != row) {
      promptRows.push_back(row);
      promptFrames.push_back(cells);
    }
    ++presents;
  }
  void Bell() override { ++bells; }
  void SetMonochrome(bool) override {}

  plat::CellGrid shown{};
  plat::CursorState shownCursor{};
  std::vector<std::string> promptRows;
  std::vector<plat::CellGrid> promptFrames;  // the frame that first showed each prompt row
  int presents = 0;
  int bells = 0;
};

// Keys as a user types them: Feed'd keys are waiting at once; keys given
// to FeedLater are typed only when the program waits for a key (after it
// has shown its prompt). When both run out, ReadKey gives Esc.
class ScriptKeyboard final : public plat::Keyboard {
 public:
  bool KeyPressed() override { return !now_.empty(); }
  Key ReadKey() override {
    if (now_.empty() && !later_.empty()) {
      if (onLaterKey) onLaterKey();
      now_.push_back(later_.front());
      later_.pop_front();
    }
    if (now_.empty()) return keys::kEsc;
    const Key key = now_.front();
    now_.pop_front();
    return key;
  }
  bool WaitForKey(int) override { return !now_.empty(); }
  void PushKey(Key key) override { now_.push_front(key); }
  bool AltHeld() override { return altHeld; }

  void Feed(Key key) { now_.push_back(key); }
  void FeedText(const std::string& text) {
    for (char ch : text) Feed(Key::Char(static_cast<uint8_t>(ch)));
  }
  void FeedLater(Key key) { later_.push_back(key); }
  void FeedLaterText(const std::string& text) {
    for (char ch : text) FeedLater(Key::Char(static_cast<uint8_t>(ch)));
  }

  bool altHeld = false;
  // Called when the program waits and a later key is about to be typed.
  std::function<void()> onLaterKey;

 private:
  std::deque<Key> now_;
  std::deque<Key> later_;
};

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : screen(display), editor(std::make_unique<Editor>(screen, keyboard)) {
    editor->OpenFirstWindow();
    editor->ProcessWaitingKeys();
  }

  Editor& E() { return *editor; }
  EditWindow& W() { return *editor->CurrentWindow; }

  void Load(const std::vector<std::string>& lines) {
    editor->SetText(W(), lines);
    editor->ProcessWaitingKeys();
  }
  // n lines "line 1", "line 2", ...
  void LoadNumbered(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
    Load(lines);
  }

  void Press(Key key) {
    keyboard.Feed(key);
    editor->ProcessWaitingKeys();
  }
  void Press(std::initializer_list<Key> sequence) {
    for (Key key : sequence) Press(key);
  }
  void Repeat(Key key, int times) {
    for (int i = 0; i < times; ++i) Press(key);
  }
  // Keys fed at once, then handled: a prompt takes the keys after its
  // command, and a message waiting for Esc gets an Esc when they run out.
  void Run(std::initializer_list<Key> sequence) {
    for (Key key : sequence) keyboard.Feed(key);
    editor->ProcessWaitingKeys();
  }
  void RunText(const std::string& bytes) {
    keyboard.FeedText(bytes);
    editor->ProcessWaitingKeys();
  }
  // Whether the prompt line showed text (trailing blanks removed) since
  // the last ForgetShown.
  bool Showed(const std::string& text) {
    for (const std::string& row : display.promptRows) {
      if (row == text) return true;
    }
    return false;
  }
  // The first frame whose prompt line showed text; nullptr when none did.
  const plat::CellGrid* FrameShowing(const std::string& text) {
    for (std::size_t i = 0; i < display.promptRows.size(); ++i) {
      if (display.promptRows[i] == text) return &display.promptFrames[i];
    }
    return nullptr;
  }
  void ForgetShown() {
    display.promptRows.clear();
    display.promptFrames.clear();
  }
  void Type(const std::string& text) {
    for (char ch : text) Press(Key::Char(static_cast<uint8_t>(ch)));
  }

  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const TextLine* line = editor->FirstLineOf(W()); line != nullptr; line = line->next) {
      lines.emplace_back(LineChars(line), static_cast<std::size_t>(LineLength(line)));
    }
    return lines;
  }
  std::string CurrentText() {
    return std::string(LineChars(W().currentLine), static_cast<std::size_t>(LineLength(W().currentLine)));
  }
  // A row as the display shows it, trailing blanks removed.
  std::string Row(int row) {
    std::string text = screen.TextAt(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  uint8_t AttrAt(int row, int col) { return screen.At(row, col).attr; }

  RecordingDisplay display;
  plat::Screen screen;
  ScriptKeyboard keyboard;
  std::unique_ptr<Editor> editor;
};

}  // namespace tarn::testing
