#include "platform/interrupt_flag.h"

#include <signal.h>

namespace plat {
namespace {

volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void OnInterrupt(int signal) {
  if (gInterrupted != 0) {
    // Not taken since the last one: nothing is listening, so end as usual.
    struct sigaction standard{};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
    return;
  }
  gInterrupted = 1;
}

}  // namespace

volatile std::sig_atomic_t& InstallInterruptFlag() {
  struct sigaction action{};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  return gInterrupted;
}

}  // namespace plat
