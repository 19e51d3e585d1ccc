// Child programs: the interactive shell and programs started with an
// argument vector (never through a shell command string, so names with
// blanks or shell characters pass unchanged).
#pragma once

#include <string>
#include <vector>

#include "platform/hand_over.h"

namespace plat {

struct ChildResult {
  bool started = false;  // false: the program could not be run at all
  int exitCode = 0;      // the child's exit status (128 + n after signal n)
  std::string error;     // why it could not be started (strerror text)
};

// Runs argv[0] (looked up on PATH when it has no '/') with argv, waits for
// it and returns its result. The terminal is handed over for the run and
// taken back after it; a caller that wants to write to the plain terminal
// first (a banner before a shell) calls terminal.Suspend() itself before.
ChildResult RunChildProgram(const std::vector<std::string>& argv,
                            TerminalHandOver& terminal);

// The interactive shell: $SHELL, or /bin/sh.
std::string ShellProgram();

// The folder of the running executable ("" when unknown), for finding a
// sibling program or a help file next to it.
std::string ExecutableDirectory();

// Where a program would be found: dir/name when it exists and is
// executable, else the first match on PATH; "" when none.
std::string FindProgram(const std::string& name, const std::string& dir);

}  // namespace plat
