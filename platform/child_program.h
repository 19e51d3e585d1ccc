// Child programs: the interactive shell and programs started with an
// argument vector (never through a shell command string, so names with
// blanks or shell characters pass unchanged).
#pragma once

#include <optional>
#include <string>
#include <string_view>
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

namespace plat {

// A program started with its standard input fed by the caller (a print job):
// `input` is a socket whose other end is the child's standard input, its
// standard output and error go nowhere, and it runs in a process group of its own so
// the Ctrl-C that stops a run does not cancel it.
struct FedChild {
  int pid = -1;
  int input = -1;  // write with SendToChild; close it to end the input
};

// Starts argv[0] (looked up on PATH when it has no '/'); nothing (errno)
// when it cannot be started.
std::optional<FedChild> StartFedChild(const std::vector<std::string>& argv);

// Writes all of bytes to the child's input; false (errno EPIPE when the
// child has stopped reading) without raising SIGPIPE.
bool SendToChild(const FedChild& child, std::string_view bytes);

// Closes the input and waits for the child; its exit status (128 + n after
// signal n), or -1 when it cannot be waited for.
int FinishFedChild(FedChild& child);

}  // namespace plat
