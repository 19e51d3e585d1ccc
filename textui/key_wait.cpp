/*
 * Loops over the caller's work, a flush and a timed key wait, running the idle work only after a
 * slice without a key.
 */
#include "textui/key_wait.h"

namespace tui {

std::optional<plat::Key> KeyWaiter::Wait(const IdleWork& extra, bool endWhenDry) {
  for (;;) {
    if (extra) extra();
    if (screen_ != nullptr) screen_->Flush();
    if (keys_.WaitForKey(kSliceMs)) return keys_.ReadKey();
    if (!keys_.MoreKeysMayCome()) {
      if (endWhenDry) return std::nullopt;
      return keys_.ReadKey();
    }
    if (idle_) idle_();
  }
}

}  // namespace tui
