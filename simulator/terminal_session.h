#pragma once
// zev05k on the terminal: takes the terminal over, runs a debugger screen
// session in the current folder and gives the terminal back.

#include <string>
#include <vector>

namespace zev {

// The program's arguments; the exit status.
int RunTerminalSession(const std::vector<std::string>& arguments);

}  // namespace zev
