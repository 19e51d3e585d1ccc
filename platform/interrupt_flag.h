// Ctrl-C (SIGINT) for a program without a screen: the first one sets a flag
// that the run loop's key poll takes as a key press, so a run stops as it
// does on the screen. A second one that arrives before the first was taken
// (the program is waiting on something that does not end) ends the program
// as SIGINT normally does, so Ctrl-C always stops whatever runs.
#pragma once

#include <csignal>

namespace plat {

// Installs the handler (once per program) and returns the flag it sets;
// the taker clears it.
volatile std::sig_atomic_t& InstallInterruptFlag();

}  // namespace plat
