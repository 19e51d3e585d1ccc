#include "simcore/sim_hooks.h"

namespace zev {
namespace {

// Stateless, so sharing them between machines leaks nothing between tests.
ScreenRefresh quietScreen;
PodLink absentPod;
WaitClock noWait;
PortCapture noCapture;
MessageOutput silentMessages;
KeyPoll noKeys;
InstructionText noText;

}  // namespace

SimHooks DefaultHooks() {
  return {&quietScreen, &absentPod, &noWait, &noCapture, &silentMessages, &noKeys, &noText};
}

}  // namespace zev
