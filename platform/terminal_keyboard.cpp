#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/terminal_restore.h"

#if defined(__linux__)
#include <linux/tiocl.h>
#endif

namespace plat {

TerminalKeyboard::TerminalKeyboard(int fd, const KeyDecoderOptions& options, Clock& clock,
                                   std::function<void()> onResize, bool consoleShiftState)
    : fd_(fd),
      options_(options),
      clock_(clock),
      onResize_(std::move(onResize)),
      consoleShiftState_(consoleShiftState) {}

void TerminalKeyboard::HandleResize() {
  if (TakeResizeFlag() && onResize_) onResize_();
}

int TerminalKeyboard::ConsoleShiftState() const {
#if defined(__linux__)
  if (consoleShiftState_) {
    char request = TIOCL_GETSHIFTSTATE;
    if (ioctl(fd_, TIOCLINUX, &request) == 0) return static_cast<unsigned char>(request);
  }
#endif
  return 0;
}

void TerminalKeyboard::Fill(int timeoutMs) {
  HandleResize();
  if (hungUp_) return;
  pollfd waiting{fd_, POLLIN, 0};
  int ready = poll(&waiting, 1, timeoutMs);
  if (ready < 0) {
    if (errno == EINTR) HandleResize();
    return;
  }
  if (ready == 0) return;
  char buffer[256];
  ssize_t count = read(fd_, buffer, sizeof buffer);
  if (count > 0) {
    if (bytes_.empty()) bytesSinceMs_ = clock_.NowMs();
    bytes_.append(buffer, static_cast<std::size_t>(count));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    hungUp_ = true;  // the terminal went away; Esc keys end every loop
  }
}

void TerminalKeyboard::Decode(bool stalled) {
  const bool used = DecodeWaiting(bytes_, stalled, options_, [this](Key key) {
    if (consoleShiftState_ && key.Extended()) key = WithConsoleShiftState(key, ConsoleShiftState());
    keys_.push_back(key);
  });
  if (used) bytesSinceMs_ = clock_.NowMs();
}

bool TerminalKeyboard::KeyOnItsWay() const {
  // A lone Esc is a key press already: a run stops on it now, and ReadKey
  // waits out the rest of the Esc time to tell it from a sequence.
  return keys_.empty() && !bytes_.empty() &&
         DecodeStalled(bytes_, options_).status == DecodeStatus::kKey;
}

bool TerminalKeyboard::KeyPressed() {
  if (Holding()) {
    HandleResize();
    return hungUp_;
  }
  if (!keys_.empty()) return true;
  int64_t now = clock_.NowMs();
  if (bytes_.empty() && now - lastCheckMs_ < kQuietMs) return false;
  lastCheckMs_ = now;
  Fill(0);
  Decode(false);
  if (keys_.empty() && !bytes_.empty() && clock_.NowMs() - bytesSinceMs_ >= kEscWaitMs) {
    Decode(true);
  }
  return !keys_.empty() || hungUp_ || KeyOnItsWay();
}

bool TerminalKeyboard::WaitForKey(int timeoutMs) {
  int64_t until = clock_.NowMs() + std::max(timeoutMs, 0);
  for (;;) {
    if (hungUp_) return true;
    if (Holding()) {
      int64_t left = until - clock_.NowMs();
      if (left < 0) return false;
      Fill(static_cast<int>(std::min<int64_t>(left, kIdleWakeMs)));
      Decode(false);
      continue;
    }
    if (!keys_.empty()) return true;
    int64_t now = clock_.NowMs();
    int64_t wait = until - now;
    if (!bytes_.empty()) {
      // Part of a sequence is here: wait for the rest only so long.
      int64_t settle = bytesSinceMs_ + kEscWaitMs - now;
      if (settle <= 0) {
        Decode(true);
        continue;
      }
      wait = std::min(wait, settle);
    }
    if (wait < 0) return KeyOnItsWay();
    Fill(static_cast<int>(wait));
    Decode(false);
    if (clock_.NowMs() >= until) return !keys_.empty() || hungUp_ || KeyOnItsWay();
  }
}

Key TerminalKeyboard::ReadKey() {
  while ((keys_.empty() || Holding()) && !hungUp_) {
    if (bytes_.empty() || Holding()) {
      // Wake now and then: a resize that lands just before the wait
      // still gets its redraw soon.
      Fill(kIdleWakeMs);
      Decode(false);
    } else {
      WaitForKey(static_cast<int>(kEscWaitMs));
    }
  }
  if (keys_.empty()) return keys::kEsc;
  Key key = keys_.front();
  keys_.pop_front();
  altLine_.NoteKey(key, clock_.NowMs());
  return key;
}

bool TerminalKeyboard::AltHeld() {
  // The Linux console reports the shift state: bit 3 is Alt.
  if (consoleShiftState_) return (ConsoleShiftState() & 0x08) != 0;
  return altLine_.Held(clock_.NowMs());
}

}  // namespace plat
