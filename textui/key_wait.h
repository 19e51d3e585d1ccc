// The one wait for a key of both programs. Every dialog (menu, pick list,
// input field, help, directory picker), every browse mode and the prompt
// read their keys through it, so background work goes on whatever waits:
// the pod's attention line, the serial receive ring, the editor's
// background screen work. While no key waits, the screen is shown and the
// idle work runs every slice.
#pragma once

#include <functional>
#include <optional>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace tui {

// Work done between keys; it may draw (the screen is shown after it).
using IdleWork = std::function<void()>;

// A keyboard whose ReadKey is the wait loop: the program wraps its keyboard
// in one and hands it to everything that reads keys.
class KeyWaiter final : public plat::Keyboard {
 public:
  static constexpr int kSliceMs = 20;

  explicit KeyWaiter(plat::Keyboard& keys, plat::Screen* screen = nullptr)
      : keys_(keys), screen_(screen) {}

  // The program's background work, for every wait.
  void SetIdleWork(IdleWork work) { idle_ = std::move(work); }

  // Waits for a key, running the idle work and then `extra` (the caller's
  // own, e.g. the prompt's Alt line) every slice. Nothing when the keyboard
  // has run dry and endWhenDry is set; otherwise a dry keyboard's own
  // answer (the memory keyboard's Esc).
  std::optional<plat::Key> Wait(const IdleWork& extra = {}, bool endWhenDry = false);

  plat::Key ReadKey() override { return *Wait(); }
  bool KeyPressed() override { return keys_.KeyPressed(); }
  bool WaitForKey(int timeoutMs) override { return keys_.WaitForKey(timeoutMs); }
  void PushKey(plat::Key key) override { keys_.PushKey(key); }
  bool AltHeld() override { return keys_.AltHeld(); }
  bool MoreKeysMayCome() const override { return keys_.MoreKeysMayCome(); }

 private:
  plat::Keyboard& keys_;
  plat::Screen* screen_;
  IdleWork idle_;
};

}  // namespace tui
