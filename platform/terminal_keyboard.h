// Keys from the terminal's bytes (internal to the terminal back end).
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"

namespace plat {

class TerminalKeyboard final : public Keyboard {
 public:
  // A bare Esc is told from the start of a key sequence by waiting this
  // long for more bytes.
  static constexpr int64_t kEscWaitMs = 30;
  // KeyPressed asks the terminal at most this often; in between it answers
  // from what it already has, without a system call.
  static constexpr int64_t kQuietMs = 5;
  static constexpr int kIdleWakeMs = 250;

  // onResize runs, from a keyboard call, after the terminal changed size.
  // consoleShiftState: fd is a Linux console that reports its shift state.
  TerminalKeyboard(int fd, const KeyDecoderOptions& options, Clock& clock,
                   std::function<void()> onResize, bool consoleShiftState);

  // While hold() is true (the screen is too small to be seen), typed keys
  // wait in the queue instead of reaching the program, so no command runs
  // unseen; they arrive in order once it turns false.
  void HoldKeysWhile(std::function<bool()> hold) { hold_ = std::move(hold); }

  bool KeyPressed() override;
  Key ReadKey() override;
  bool WaitForKey(int timeoutMs) override;
  void PushKey(Key key) override { keys_.push_front(key); }
  bool AltHeld() override;

 private:
  // Reads what the terminal has, waiting up to timeoutMs (-1: until
  // something arrives or a signal); then decodes it.
  void Fill(int timeoutMs);
  void Decode(bool stalled);
  void HandleResize();
  int ConsoleShiftState() const;
  // Bytes are waiting that will make a key once the Esc time is over.
  bool KeyOnItsWay() const;
  bool Holding() const { return hold_ && hold_(); }

  int fd_;
  KeyDecoderOptions options_;
  Clock& clock_;
  std::function<void()> onResize_;
  std::function<bool()> hold_;
  bool consoleShiftState_;
  std::string bytes_;
  std::deque<Key> keys_;
  AltLineTimer altLine_;
  int64_t lastCheckMs_ = -1000;
  int64_t bytesSinceMs_ = 0;
  bool hungUp_ = false;
};

}  // namespace plat
