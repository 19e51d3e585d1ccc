#include "platform/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

// Everything a signal handler touches: plain data, set before the handlers
// go in, read with async-signal-safe calls only.
termios gSaved{};
char gReset[256];
std::size_t gResetLength = 0;
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gResized = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                  SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction gPrevious[sizeof kEndingSignals / sizeof kEndingSignals[0]];
struct sigaction gPreviousWinch;
bool gInstalled = false;
bool gTerminalHandlers = false;  // InstallRestoreHandlers until RemoveRestoreHandlers
void (*volatile gEndingHook)() = nullptr;

void RestoreNow() {
  if (!gActive) return;
  gActive = 0;
  if (gResetLength > 0) {
    ssize_t ignored = write(STDOUT_FILENO, gReset, gResetLength);
    (void)ignored;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
}

void OnEndingSignal(int sig) {
  if (gEndingHook != nullptr) gEndingHook();
  RestoreNow();
  // SA_RESETHAND put the default action back: let the signal end the
  // program (with a core dump for a crash) as it would have.
  raise(sig);
}

void OnResize(int) { gResized = 1; }

void InstallHandlers() {
  if (gInstalled) return;
  struct sigaction action{};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], &action, &gPrevious[i]);
  }
  struct sigaction winch{};
  winch.sa_handler = OnResize;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = 0;  // no SA_RESTART: a waiting read wakes up to redraw
  sigaction(SIGWINCH, &winch, &gPreviousWinch);
  gInstalled = true;
}

// The handlers stay while the terminal or a hook needs them.
void RemoveHandlersUnlessNeeded() {
  if (!gInstalled || gTerminalHandlers || gEndingHook != nullptr) return;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
  }
  sigaction(SIGWINCH, &gPreviousWinch, nullptr);
  gInstalled = false;
}

}  // namespace

void InstallRestoreHandlers(const termios& saved, const std::string& resetBytes) {
  gSaved = saved;
  gResetLength = std::min(resetBytes.size(), sizeof gReset);
  std::memcpy(gReset, resetBytes.data(), gResetLength);
  gActive = 1;
  gTerminalHandlers = true;
  InstallHandlers();
}

void SetEndingSignalHook(void (*hook)()) {
  gEndingHook = hook;
  if (hook != nullptr) {
    InstallHandlers();
  } else {
    RemoveHandlersUnlessNeeded();
  }
}

void RemoveRestoreHandlers() {
  gActive = 0;
  gTerminalHandlers = false;
  RemoveHandlersUnlessNeeded();
}

void SetRestoreActive(bool active) { gActive = active ? 1 : 0; }

bool TakeResizeFlag() {
  if (!gResized) return false;
  gResized = 0;
  return true;
}

}  // namespace plat
