#pragma once
// The key check of a run on screen: any key stops it (the key is taken).
// While single steps follow each other the screen is shown now and then,
// so that a long STEPFOR or STEPTIL can be watched; a free run shows
// nothing until it ends.

#include <cstdint>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "simcore/machine.h"
#include "simcore/sim_hooks.h"

namespace zev {

class ScreenKeyPoll : public KeyPoll {
 public:
  ScreenKeyPoll(plat::Keyboard& keyboard, plat::Screen& screen, plat::Clock& clock,
                const Machine& machine)
      : keyboard_(keyboard), screen_(screen), clock_(clock), machine_(machine) {}

  bool TakeWaitingKey() override;

 private:
  static constexpr std::int64_t kShowEveryMs = 40;

  plat::Keyboard& keyboard_;
  plat::Screen& screen_;
  plat::Clock& clock_;
  const Machine& machine_;
  std::int64_t lastShownMs_ = 0;
};

}  // namespace zev
