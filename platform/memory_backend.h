// Back ends without a terminal: a display that keeps what was presented and
// a keyboard fed from a queue. Tests, headless runs and benchmarks use them.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace plat {

class MemoryDisplay final : public Display {
 public:
  void Present(const CellGrid& cells, const CursorState& cursor) override;
  void Bell() override { ++bells_; }
  void SetMonochrome(bool on) override { monochrome_ = on; }

  // What the last Flush showed (all blanks in attribute 07 before one).
  const CellGrid& Shown() const { return shown_; }
  const CursorState& ShownCursor() const { return cursor_; }
  int Presents() const { return presents_; }
  int Bells() const { return bells_; }
  bool Monochrome() const { return monochrome_; }

 private:
  CellGrid shown_{};
  CursorState cursor_{};
  int presents_ = 0;
  int bells_ = 0;
  bool monochrome_ = false;
};

// The screen as text, one line per row, trailing blanks kept; characters
// outside 32..126 are shown as their Unicode form (UTF-8).
std::string DumpText(const CellGrid& cells);
std::string DumpText(const CellGrid& cells, const Rect& rect);
// The attributes as two hex digits per cell, blank-separated, one line per
// row of rect.
std::string DumpAttrs(const CellGrid& cells, const Rect& rect);

// A keyboard fed by the test. When the queue runs dry ReadKey returns Esc
// (and counts it), so a widget under test always gets out of its loop.
class MemoryKeyboard final : public Keyboard {
 public:
  bool KeyPressed() override { return !queue_.empty(); }
  Key ReadKey() override;
  bool WaitForKey(int /*timeoutMs*/) override { return !queue_.empty(); }
  void PushKey(Key key) override { queue_.push_front(key); }
  bool AltHeld() override { return altHeld_; }
  bool MoreKeysMayCome() const override { return !queue_.empty(); }

  void Feed(Key key) { queue_.push_back(key); }
  void Feed(std::initializer_list<Key> keys);
  // Each byte of text as a character key.
  void FeedText(std::string_view text);
  void SetAltHeld(bool held) { altHeld_ = held; }

  std::size_t Waiting() const { return queue_.size(); }
  int ReadsPastEnd() const { return readsPastEnd_; }

 private:
  std::deque<Key> queue_;
  bool altHeld_ = false;
  int readsPastEnd_ = 0;
};

}  // namespace plat
