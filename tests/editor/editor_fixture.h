// An editor on the memory screen and keyboard, driven key by key as a user
// types: each key is handled and the background work done before the next.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/memory_backend.h"

namespace tarn::testing {

using plat::Key;
namespace keys = plat::keys;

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

  plat::MemoryDisplay display;
  plat::Screen screen;
  plat::MemoryKeyboard keyboard;
  std::unique_ptr<Editor> editor;
};

}  // namespace tarn::testing
