#include "platform/keyboard.h"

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
  // The clock is read only every 256 instructions: cheap, yet a key is
  // still seen within a few milliseconds on any host.
  ++count_;
  if (count_ >= kInstructions) {
    Reset();
    return true;
  }
  if ((count_ & 0xFF) != 0) return false;
  int64_t now = clock_.NowMs();
  if (lastMs_ < 0) lastMs_ = now;
  if (now - lastMs_ >= kIntervalMs) {
    Reset();
    return true;
  }
  return false;
}

void PollGate::Reset() {
  count_ = 0;
  lastMs_ = clock_.NowMs();
}

}  // namespace plat
