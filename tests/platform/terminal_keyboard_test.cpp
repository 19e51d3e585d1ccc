#include "platform/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace plat {
namespace {

// The keyboard reads a pipe here instead of a terminal.
class PipeKeyboard : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  TerminalKeyboard Make(Clock& clock) {
    return TerminalKeyboard(fds_[0], KeyDecoderOptions{}, clock, nullptr, false);
  }
  int fds_[2] = {-1, -1};
};

TEST_F(PipeKeyboard, LooksAtTheTerminalOnlyAfterAQuietSpell) {
  FakeClock clock;
  TerminalKeyboard keyboard = Make(clock);
  EXPECT_FALSE(keyboard.KeyPressed());
  Type("a");
  EXPECT_FALSE(keyboard.KeyPressed());  // answered from what it had: no read
  clock.Advance(TerminalKeyboard::kQuietMs);
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('a'));
}

TEST_F(PipeKeyboard, ALoneEscIsSeenBeforeItsWaitIsOver) {
  // A run loop must stop on Esc at its next poll, not after the Esc time.
  FakeClock clock;
  TerminalKeyboard keyboard = Make(clock);
  Type("\x1b");
  clock.Advance(TerminalKeyboard::kQuietMs);
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_TRUE(keyboard.WaitForKey(0));
}

TEST_F(PipeKeyboard, ReadKeyTellsEscFromASequence) {
  SystemClock clock;
  TerminalKeyboard keyboard = Make(clock);
  Type("\x1b");
  EXPECT_EQ(keyboard.ReadKey(), keys::kEsc);
  Type("\x1b[5;5~x");
  EXPECT_EQ(keyboard.ReadKey(), keys::kCtrlPgUp);
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('x'));
  Type("\x1b[1;5");  // a sequence cut short is dropped, the next key still comes
  EXPECT_FALSE(keyboard.WaitForKey(2 * TerminalKeyboard::kEscWaitMs));
  Type("q");
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('q'));
}

TEST_F(PipeKeyboard, AHungUpTerminalEndsEveryLoopWithEsc) {
  SystemClock clock;
  TerminalKeyboard keyboard = Make(clock);
  close(fds_[1]);
  fds_[1] = dup(fds_[0]);  // keep TearDown's close harmless
  EXPECT_EQ(keyboard.ReadKey(), keys::kEsc);
  EXPECT_TRUE(keyboard.KeyPressed());
}

TEST_F(PipeKeyboard, KeysTypedWhileTheScreenIsTooSmallWaitUntilItCanBeSeen) {
  // A command must never run while the user sees only the size message.
  SystemClock clock;
  TerminalKeyboard keyboard = Make(clock);
  bool tooSmall = true;
  keyboard.HoldKeysWhile([&] { return tooSmall; });
  Type("ab");
  EXPECT_FALSE(keyboard.WaitForKey(20));
  EXPECT_FALSE(keyboard.KeyPressed());
  tooSmall = false;
  EXPECT_TRUE(keyboard.WaitForKey(20));
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('a'));
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('b'));
}

}  // namespace
}  // namespace plat
