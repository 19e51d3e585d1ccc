#include "textui/key_wait.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/memory_backend.h"
#include "textui/input_field.h"

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

// Keys that arrive late: each key is seen only at the `quietSlices`th wait
// for it, as a user types slower than the slices go by.
class SlowKeyboard final : public plat::Keyboard {
 public:
  SlowKeyboard(std::initializer_list<Key> keys, int quietSlices) : keys_(keys), quiet_(quietSlices) {}
  bool KeyPressed() override { return !keys_.empty() && left_ == 0; }
  Key ReadKey() override {
    const Key key = keys_.front();
    keys_.pop_front();
    left_ = quiet_;
    return key;
  }
  bool WaitForKey(int) override {
    ++waits;
    if (keys_.empty()) return false;
    if (left_ > 0) --left_;
    return left_ == 0;
  }
  void PushKey(Key key) override { keys_.push_front(key); }
  bool AltHeld() override { return false; }
  bool MoreKeysMayCome() const override { return !keys_.empty(); }

  int waits = 0;

 private:
  std::deque<Key> keys_;
  int quiet_;
  int left_ = quiet_;
};

TEST(KeyWaiter, RunsTheIdleWorkAndTheCallersWorkWhileNoKeyComes) {
  SlowKeyboard slow({Key::Char('a')}, 3);
  plat::MemoryDisplay display;
  plat::Screen screen(display);
  KeyWaiter waiter(slow, &screen);
  std::string steps;
  waiter.SetIdleWork([&] { steps += "i"; });
  const auto key = waiter.Wait([&] { steps += "e"; });
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, Key::Char('a'));
  // The caller's work before each look, the idle work after each empty one.
  EXPECT_EQ(steps, "eieie");
  EXPECT_EQ(display.Presents(), 3);  // the screen is shown before every look
}

TEST(KeyWaiter, AKeyThatWaitsAlreadyIsTakenWithoutIdleWork) {
  plat::MemoryKeyboard keys;
  keys.Feed(keys::kEnter);
  KeyWaiter waiter(keys);
  int idle = 0;
  waiter.SetIdleWork([&] { ++idle; });
  EXPECT_EQ(waiter.ReadKey(), keys::kEnter);
  EXPECT_EQ(idle, 0);
}

TEST(KeyWaiter, ADryKeyboardEndsTheWaitOrGivesItsOwnAnswer) {
  plat::MemoryKeyboard keys;
  KeyWaiter waiter(keys);
  int idle = 0;
  waiter.SetIdleWork([&] { ++idle; });
  EXPECT_EQ(waiter.Wait({}, true), std::nullopt);
  EXPECT_EQ(waiter.ReadKey(), keys::kEsc);  // the memory keyboard's answer when dry
  EXPECT_EQ(idle, 0);
}

TEST(KeyWaiter, ADialogReadingThroughItKeepsTheBackgroundWorkGoing) {
  SlowKeyboard slow({Key::Char('4'), Key::Char('2'), keys::kEnter}, 2);
  plat::MemoryDisplay display;
  plat::Screen screen(display);
  KeyWaiter waiter(slow, &screen);
  int idle = 0;
  waiter.SetIdleWork([&] { ++idle; });
  InputFieldOptions options;
  options.row = 5;
  options.col = 10;
  options.width = 6;
  const InputResult result = EditLine(screen, waiter, options, "");
  EXPECT_EQ(result.text, "42");
  EXPECT_EQ(idle, 3);  // one quiet slice before each of the three keys
}

}  // namespace
}  // namespace tui
