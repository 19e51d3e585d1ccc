/*
 * Polls the keyboard for a run and, unless the display is frozen, flushes the screen at set
 * intervals.
 */
#include "screen/screen_key_poll.h"

namespace zev {

bool ScreenKeyPoll::TakeWaitingKey() {
  if (!machine_.DisplayFrozen) {
    const std::int64_t now = clock_.NowMs();
    if (now - lastShownMs_ >= kShowEveryMs) {
      lastShownMs_ = now;
      screen_.Flush();
    }
  }
  if (!keyboard_.KeyPressed()) return false;
  keyboard_.ReadKey();
  return true;
}

}  // namespace zev
