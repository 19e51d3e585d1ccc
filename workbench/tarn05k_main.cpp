// tarn05k: the 68HC05K workbench. Without a screen it runs one assembly
// (--assemble FILE) for Makefiles and CI.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "workbench/batch_assemble.h"

int main(int argc, char** argv) {
  // Past a file size limit a write should fail and be reported as a full
  // disk, not kill the program halfway through its outputs.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = tarn::RunCommandLine(args, tarn::DefaultBatchSettings(), std::cout, std::cerr);
  std::cout.flush();
  return std::cout.fail() && code == 0 ? 1 : code;
}
