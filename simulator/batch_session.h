#pragma once
// zev05k --batch: the simulator without a screen. Command lines come from
// standard input, the DEBUG window's lines go to standard output, Ctrl-C
// stops a run as a key press would.

#include <string>
#include <vector>

namespace zev {

// The arguments after --batch; the exit status.
int RunBatchSession(std::vector<std::string> arguments);

}  // namespace zev
