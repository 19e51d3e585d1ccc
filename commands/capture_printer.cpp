/*
 * Feeds printed text either to the file or device named by the setting or, without one, to an lp
 * process through a pipe. Open picks the target, Write passes text on, and Close ends the stream
 * and, for lp, waits for the process.
 */
#include "commands/capture_printer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zev {

namespace {

// lp from PATH, its standard input a pipe; the job prints when it closes.
std::FILE* StartLp(int& pid) {
  // lp ending early must not end the simulator with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  // The write end is marked close-on-exec: if lp inherited it, its own copy would keep its input
  // from ever ending.
  if (::pipe(fds) != 0) return nullptr;
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // What lp prints itself is discarded, which keeps it out of the simulator's output.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char arg0[] = "lp";
  char* argv[] = {arg0, nullptr};
  pid_t child = -1;
  const int rc = ::posix_spawnp(&child, "lp", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return nullptr;
  }
  pid = child;
  return ::fdopen(fds[1], "w");
}

bool LpOnPath() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  while (!rest.empty()) {
    // For the last entry no colon is found, and substr then takes all that remains.
    const auto colon = rest.find(':');
    const std::filesystem::path dir(std::string(rest.substr(0, colon)));
    if (::access((dir / "lp").c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace

bool Printer::Open() {
  if (out_ != nullptr) return true;
  if (setting_ && !setting_->empty()) {
    out_ = std::fopen(setting_->c_str(), "a");
    return out_ != nullptr;
  }
  // Looked up beforehand because a spawn may be reported as successful even though the program
  // then fails to start in the child.
  if (!LpOnPath()) return false;
  out_ = StartLp(lpPid_);
  return out_ != nullptr;
}

void Printer::Close() {
  if (out_ == nullptr) return;
  // Closing comes before the wait: lp reads until its input ends, so waiting first would block
  // both sides.
  std::fclose(out_);
  out_ = nullptr;
  if (lpPid_ > 0) {
    int status = 0;
    ::waitpid(lpPid_, &status, 0);
    lpPid_ = -1;
  }
}

void Printer::Write(std::string_view text) {
  if (out_ == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), out_);
  // Flushed per call so that text doesn't sit in the stream's buffer until Close.
  std::fflush(out_);
}

}  // namespace zev
