#include "simcore/sim_hooks.h"

namespace zev {
namespace {

class NoWait : public WaitClock {
 public:
  bool Counting() const override { return false; }
};

// Stateless, so sharing them between machines leaks nothing between tests.
ScreenRefresh quietScreen;
PodLink absentPod;
NoWait noWait;
PortCapture noCapture;
MessageOutput silentMessages;
KeyPoll noKeys;
InstructionText noText;

}  // namespace

SimHooks DefaultHooks() {
  return {&quietScreen, &absentPod, &noWait, &noCapture, &silentMessages, &noKeys, &noText};
}

}  // namespace zev
