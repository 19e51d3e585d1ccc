// tarn05k: the 68HC05K workbench. Without a screen it runs one assembly
// (--assemble FILE) for Makefiles and CI.

#include <iostream>
#include <string>
#include <vector>

#include "workbench/batch_assemble.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = tarn::RunCommandLine(args, tarn::DefaultBatchSettings(), std::cout, std::cerr);
  std::cout.flush();
  return std::cout.fail() && code == 0 ? 1 : code;
}
