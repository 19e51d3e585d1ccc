// The keyboard as both programs see it: PC key codes, a cheap "is a key
// waiting" poll, a blocking read, pushing keys back, and the Alt state.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/keys.h"

namespace plat {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // True when a key is waiting. Cheap enough to call from a run loop: a
  // terminal keyboard asks the system at most once every few milliseconds
  // and answers from what it knows in between.
  virtual bool KeyPressed() = 0;

  // The next key; waits for one. Keys pushed back come first.
  virtual Key ReadKey() = 0;

  // Waits up to timeoutMs for a key (0: just look); true when one waits.
  virtual bool WaitForKey(int timeoutMs) = 0;

  // Puts a key in front of the waiting keys (a browse mode handing its
  // leaving key to the prompt).
  virtual void PushKey(Key key) = 0;

  // Whether an Alt key counts as held: the shift state where the terminal
  // reports it (the Linux console), otherwise true for two seconds after
  // each Alt key read, so that an "Alt line" shows briefly.
  virtual bool AltHeld() = 0;

  // False for a keyboard fed ahead of time that has run dry (tests, demos):
  // no key will ever come, so a wait would never end.
  virtual bool MoreKeysMayCome() const { return true; }
};

// The Alt-line rule for terminals that cannot report the shift state.
class AltLineTimer {
 public:
  static constexpr int64_t kShowMs = 2000;

  void NoteKey(Key key, int64_t nowMs);
  bool Held(int64_t nowMs) const;

 private:
  int64_t lastAltMs_ = 0;
  bool seen_ = false;
};

// Gate for a run loop's keyboard poll: Due() says when to look again, after
// kInstructions calls or kIntervalMs on the clock, whichever comes first,
// so a free run never makes a system call per instruction and still sees a
// key within a few milliseconds. The clock itself is read only every
// stride calls: the stride doubles up to kMaxStride while calls are fast
// and drops to 1 when they are slow (a run that redraws the screen per
// instruction).
class PollGate {
 public:
  static constexpr int kInstructions = 4096;
  static constexpr int64_t kIntervalMs = 10;
  static constexpr int kMaxStride = 256;

  explicit PollGate(Clock& clock) : clock_(clock) {}

  // Counts one instruction; true when the caller should poll now.
  bool Due();
  void Reset();

 private:
  Clock& clock_;
  int count_ = 0;
  int stride_ = 1;
  int sinceClock_ = 0;
  int64_t lastMs_ = -1;
  int64_t clockMs_ = -1;  // when the clock was last read
};

}  // namespace plat
