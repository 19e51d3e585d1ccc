/*
 * Drives PromptLineInput with queued keys and compares both the line it returns and the exact
 * characters it echoes. FakeKeyboard supplies the keys and TextSink gathers the output in one
 * string. One test adds a screen object to follow extended keys and idle work.
 */
#include "commands/prompt_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "platform/keys.h"

namespace zev {
namespace {

namespace keys = plat::keys;
using plat::Key;

class FakeKeyboard : public plat::Keyboard {
 public:
  void Type(std::string_view text) {
    for (char c : text) keys_.push_back(Key::Char(static_cast<uint8_t>(c)));
  }
  void Press(Key key) { keys_.push_back(key); }

  // Keys arrive only after `holdWaits` waits.
  bool KeyPressed() override { return !keys_.empty() && waits >= holdWaits; }
  // Requires a queued key, as front() on an empty deque is undefined. A test must therefore queue
  // enough keys to finish the line.
  Key ReadKey() override {
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // Returns at once whatever the timeout, so the tests take no real time; the count of calls is
  // what releases the keys through holdWaits.
  bool WaitForKey(int) override {
    ++waits;
    return KeyPressed();
  }
  void PushKey(Key key) override { keys_.push_front(key); }
  bool AltHeld() override { return false; }

  int waits = 0;
  int holdWaits = 0;

 private:
  std::deque<Key> keys_;
};

class TextSink : public MessageSink {
 public:
  void WriteLine(std::string_view text) override { shown += std::string(text) + "\n"; }
  void Write(std::string_view text) override { shown += text; }
  void Bell() override { shown += "<bell>"; }
  std::string shown;
};

class PromptLineTest : public ::testing::Test {
 protected:
  std::string Read() {
    std::string line;
    EXPECT_TRUE(input.ReadLine(line));
    return line;
  }
  FakeKeyboard keyboard;
  TextSink sink;
  // Declared after keyboard and sink because it is built from them.
  PromptLineInput input{keyboard, sink};
};

// Backspace and Del both rub out the last character, echoed as back, blank, back. The x and the
// final 0 go, leaving "mm 201".
TEST_F(PromptLineTest, EchoesAndEditsTheLine) {
  keyboard.Type("mx");
  keyboard.Press(keys::kBackspace);
  keyboard.Type("m 200");
  keyboard.Press(keys::kDel);
  keyboard.Type("1\r");
  EXPECT_EQ(Read(), "mm 201");
  EXPECT_EQ(sink.shown, ">mx\b \bm 200\b \b1\n");
}

TEST_F(PromptLineTest, BackspaceOnAnEmptyLineDoesNothing) {
  keyboard.Press(keys::kBackspace);
  keyboard.Type("\r");
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(sink.shown, ">\n");
}

// F9 finishes the line without Enter. The repeat buffer is padded to 80 characters, but the
// returned line has no trailing blanks, so a blank buffer gives "".
TEST_F(PromptLineTest, F9ReplaysTheLastLineAndIsBlankAtFirst) {
  keyboard.Press(keys::F(9));
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(input.RepeatBuffer(), std::string(80, ' '));
  keyboard.Type("st 3\r");
  EXPECT_EQ(Read(), "st 3");
  sink.shown.clear();
  keyboard.Type("xy");
  keyboard.Press(keys::F(9));
  EXPECT_EQ(Read(), "st 3");
  EXPECT_EQ(input.RepeatBuffer(), "st 3" + std::string(76, ' '));
  // What was typed before F9 is wiped from the screen too.
  EXPECT_EQ(sink.shown, ">xy\b \b\b \bst 3\n");
}

// The ten characters too many are dropped, yet the Enter behind them still ends the line.
TEST_F(PromptLineTest, KeepsTheFirst80Characters) {
  keyboard.Type(std::string(90, '1') + "\r");
  EXPECT_EQ(Read(), std::string(80, '1'));
}

TEST_F(PromptLineTest, AltXTypesExit) {
  keyboard.Type("go");
  keyboard.Press(keys::Alt('X'));
  EXPECT_EQ(Read(), "exit");
  EXPECT_EQ(sink.shown, ">go\b \b\b \bexit\n");
}

TEST(PromptScreenTest, ExtendedKeysGoToTheScreenAndMayTypeALine) {
  struct Screen : PromptScreen {
    std::vector<Key> seen;
    int idle = 0;
    bool lineStart = false;
    void WhileWaiting() override { ++idle; }
    // Answers true once and then false, so the prompt is renewed a single time; this gives the
    // second ">" in the expected output.
    bool AtLineStart() override { return std::exchange(lineStart, false); }
    // Returning nothing, as for F3, keeps the read going. Returned text is echoed and completes
    // the line without Enter.
    std::optional<std::string> OnExtendedKey(Key key) override {
      seen.push_back(key);
      if (key == keys::Alt('G')) return "GOTIL 0234";
      return std::nullopt;
    }
  } screen;
  FakeKeyboard keyboard;
  TextSink sink;
  PromptLineInput input(keyboard, sink, &screen);
  screen.lineStart = true;
  keyboard.Press(keys::F(3));
  keyboard.Press(keys::Alt('G'));
  // No key at first: the screen's idle work runs and the prompt is renewed
  // once a message has left the cursor at the start of a line.
  keyboard.holdWaits = 2;
  std::string line;
  ASSERT_TRUE(input.ReadLine(line));
  EXPECT_EQ(line, "GOTIL 0234");
  EXPECT_EQ(screen.idle, 2);
  EXPECT_EQ(screen.seen, (std::vector<Key>{keys::F(3), keys::Alt('G')}));
  EXPECT_EQ(sink.shown, ">>GOTIL 0234\n");
}

}  // namespace
}  // namespace zev
