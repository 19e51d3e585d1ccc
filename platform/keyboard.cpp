#include "platform/keyboard.h"

#include <algorithm>

namespace plat {

void AltLineTimer::NoteKey(Key key, int64_t nowMs) {
  bool alt = keys::AltChar(key) != 0 ||
             (key.Extended() && ((key.scan >= 104 && key.scan <= 113) ||  // Alt-F1..F10
                                 (key.scan >= 151 && key.scan <= 163) || key.scan == 130 ||
                                 key.scan == 131 || key.scan == 139 || key.scan == 140));
  if (alt) {
    lastAltMs_ = nowMs;
    seen_ = true;
  }
}

bool AltLineTimer::Held(int64_t nowMs) const {
  return seen_ && nowMs - lastAltMs_ < kShowMs;
}

bool PollGate::Due() {
  ++count_;
  if (count_ >= kInstructions) {
    Reset();
    return true;
  }
  if (++sinceClock_ < stride_) return false;
  sinceClock_ = 0;
  int64_t now = clock_.NowMs();
  if (lastMs_ < 0) lastMs_ = clockMs_ = now;
  if (now - lastMs_ >= kIntervalMs) {
    Reset();
    return true;
  }
  // A stride that took no time can be longer; one that took a millisecond
  // means slow steps: read the clock at every step from now on.
  stride_ = now == clockMs_ ? std::min(stride_ * 2, kMaxStride) : 1;
  clockMs_ = now;
  return false;
}

void PollGate::Reset() {
  count_ = 0;
  sinceClock_ = 0;
  stride_ = 1;  // each stretch starts careful and speeds up within a few reads
  lastMs_ = clock_.NowMs();
  clockMs_ = lastMs_;
}

}  // namespace plat
