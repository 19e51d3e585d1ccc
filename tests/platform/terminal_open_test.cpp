// Taking over a terminal: on a pseudo-terminal, with the terminal types a
// user may have set.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/terminal.h"

namespace plat {
namespace {

struct OpenOutcome {
  bool ok = false;
  std::string error;
};

// Opens a session in a child on a fresh pseudo-terminal with TERM set to
// `term`; the child writes the error after a '|' and exits 0 when it opened.
OpenOutcome OpenOnPty(const char* term) {
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", term, 1);
    TerminalSession session;
    const TerminalOpenResult result = session.Open(TerminalOptions{});
    session.Close();
    const std::string line = "|" + result.error + "\n";
    (void)!write(STDOUT_FILENO, line.data(), line.size());
    _exit(result.ok ? 0 : 1);
  }
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = read(master, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(got));
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  OpenOutcome outcome;
  outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const std::size_t bar = out.rfind('|');
  if (bar != std::string::npos) outcome.error = out.substr(bar + 1, out.find_first_of("\r\n", bar) - bar - 1);
  return outcome;
}

TEST(TerminalOpen, TerminalTypesThatCannotShowTheScreenAreRefused) {
  const struct {
    const char* term;
    bool opens;
  } cases[] = {
      {"xterm", true},
      {"dumb", false},  // cannot place the cursor
      {"no-such-terminal-type", false},
  };
  for (const auto& c : cases) {
    const OpenOutcome outcome = OpenOnPty(c.term);
    EXPECT_EQ(outcome.ok, c.opens) << c.term;
    EXPECT_EQ(outcome.error, c.opens ? "" : std::string("cannot use the terminal type ") + c.term) << c.term;
  }
}

}  // namespace
}  // namespace plat
