// An editor with the file, block, marker and search commands plugged in, on
// the memory screen, driven key by key. The keyboard notes what the prompt
// line showed each time a key was read, so messages that wait for Esc and
// are then cleared can still be checked.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "platform/memory_backend.h"

namespace tarn::testing {

using plat::Key;
namespace keys = plat::keys;

using plat::keys::Ctrl;

class PromptRecordingKeyboard final : public plat::Keyboard {
 public:
  explicit PromptRecordingKeyboard(const plat::Screen& screen) : screen_(screen) {}
  bool KeyPressed() override { return !queue_.empty(); }
  Key ReadKey() override {
    Note();
    if (keepScreens) screens.push_back(screen_.Cells());
    if (queue_.empty()) return keys::kEsc;
    const Key key = queue_.front();
    queue_.pop_front();
    return key;
  }
  bool WaitForKey(int) override { return !queue_.empty(); }
  void PushKey(Key key) override { queue_.push_front(key); }
  // Asked at every poll, so also when the key comes from the typeahead.
  bool AltHeld() override {
    Note();
    return false;
  }

  void Feed(Key key) { queue_.push_back(key); }
  // True when some prompt-line text seen while waiting for a key held text.
  bool Saw(const std::string& text) const {
    for (const std::string& prompt : seen)
      if (prompt.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> seen;
  bool keepScreens = false;            // keep the cells at every key read
  std::vector<plat::CellGrid> screens;

 private:
  void Note() {
    std::string prompt = screen_.TextAt(1);
    while (!prompt.empty() && prompt.back() == ' ') prompt.pop_back();
    if (!prompt.empty() && (seen.empty() || seen.back() != prompt)) seen.push_back(prompt);
  }

  const plat::Screen& screen_;
  std::deque<Key> queue_;
};

class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() : screen(display), keyboard(screen), editor(std::make_unique<Editor>(screen, keyboard)) {
    editor->AddExtension(&commands);
    editor->OpenFirstWindow();
    editor->ProcessWaitingKeys();
  }

  Editor& E() { return *editor; }
  EditWindow& W() { return *editor->CurrentWindow; }

  void Load(const std::vector<std::string>& lines) {
    editor->SetText(W(), lines);
    editor->ProcessWaitingKeys();
  }

  // Keys fed at once, then handled: prompts inside a command take theirs.
  void Keys(std::initializer_list<Key> sequence) {
    for (Key key : sequence) keyboard.Feed(key);
    editor->ProcessWaitingKeys();
  }
  void Text(const std::string& text) {
    for (char ch : text) keyboard.Feed(Key::Char(static_cast<uint8_t>(ch)));
  }
  // Text and Enter, fed for a prompt that comes.
  void Answer(const std::string& text) {
    Text(text);
    keyboard.Feed(keys::kEnter);
  }
  void Run() { editor->ProcessWaitingKeys(); }

  // The cursor to line n (1-based), column col.
  void GoTo(int n, int col) {
    TextLine* line = editor->FirstLineOf(W());
    for (int i = 1; i < n; ++i) line = line->next;
    editor->JumpTo(W(), line);
    W().cursorCol = col;
    editor->KeepCursorOnScreen(W());
    editor->TakeSnapshot();
  }
  TextLine* LineAt(int n) {
    TextLine* line = editor->FirstLineOf(W());
    for (int i = 1; i < n; ++i) line = line->next;
    return line;
  }

  std::vector<std::string> Lines() { return LinesOf(W()); }
  std::vector<std::string> LinesOf(const EditWindow& window) {
    std::vector<std::string> lines;
    for (const TextLine* line = editor->FirstLineOf(window); line != nullptr; line = line->next)
      lines.emplace_back(LineChars(line), static_cast<std::size_t>(LineLength(line)));
    return lines;
  }
  std::string Row(int row) {
    std::string text = screen.TextAt(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  plat::MemoryDisplay display;
  plat::Screen screen;
  PromptRecordingKeyboard keyboard;
  EditorCommands commands;
  std::unique_ptr<Editor> editor;
};

}  // namespace tarn::testing
