// A screen and keyboard in memory for driving widgets in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_backend.h"
#include "platform/screen.h"

namespace tui {

// Keys from a queue; at each read it keeps what the display showed, which
// is what the user saw when pressing that key.
class WatchingKeyboard final : public plat::Keyboard {
 public:
  WatchingKeyboard(plat::MemoryKeyboard& keys, const plat::MemoryDisplay& display)
      : keys_(keys), display_(display) {}
  bool KeyPressed() override { return keys_.KeyPressed(); }
  plat::Key ReadKey() override {
    seen.push_back(display_.Shown());
    return keys_.ReadKey();
  }
  bool WaitForKey(int timeoutMs) override { return keys_.WaitForKey(timeoutMs); }
  void PushKey(plat::Key key) override { keys_.PushKey(key); }
  bool AltHeld() override { return keys_.AltHeld(); }

  std::vector<plat::CellGrid> seen;

 private:
  plat::MemoryKeyboard& keys_;
  const plat::MemoryDisplay& display_;
};

// The characters of a row of a shown screen.
inline std::string SeenText(const plat::CellGrid& cells, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count && c <= plat::kScreenCols; ++c) {
    text += static_cast<char>(cells[(row - 1) * plat::kScreenCols + c - 1].ch);
  }
  return text;
}

class WidgetTest : public ::testing::Test {
 protected:
  // A background that every cell of a restored screen must show again.
  void FillPattern() {
    for (int row = 1; row <= plat::kScreenRows; ++row) {
      for (int col = 1; col <= plat::kScreenCols; ++col) {
        char ch = static_cast<char>('a' + (row * 7 + col) % 26);
        screen.WriteAt(row, col, std::string(1, ch), static_cast<uint8_t>((row + col) & 0x7F));
      }
    }
  }
  std::string Row(int row, int col = 1, int count = -1) const {
    return screen.TextAt(row, col, count);
  }

  plat::MemoryDisplay display;
  plat::Screen screen{display};
  plat::MemoryKeyboard keyboard;
  WatchingKeyboard watching{keyboard, display};
};

}  // namespace tui
