// tarn05k: the 68HC05K workbench. With a terminal it is the full-screen
// editor, assembler and serial terminal, on the file named (or Noname.asm);
// without a screen it runs one assembly (--assemble FILE) for Makefiles
// and CI.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_program.h"
#include "platform/terminal.h"
#include "workbench/batch_assemble.h"
#include "workbench/workbench_session.h"

namespace {

int RunWorkbench(const std::optional<std::string>& file) {
  plat::TerminalSession terminal;
  const plat::TerminalOpenResult opened = terminal.Open(plat::TerminalOptions{});
  if (!opened.ok) {
    std::fprintf(stderr, "tarn05k: %s\n", opened.error.c_str());
    return 2;
  }
  plat::Screen screen(terminal.GetDisplay());
  tarn::SessionOptions options;
  options.argument = file;
  options.programDir = plat::ExecutableDirectory();
  tarn::RunWorkbenchSession(screen, terminal.GetKeyboard(), terminal.GetClock(), terminal,
                            std::cout, options);
  terminal.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file size limit a write should fail and be reported as a full
  // disk, not kill the program halfway through its outputs.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tarn::ParsedCommand command = tarn::ParseCommandLine(args);
  if (command.kind == tarn::CommandKind::kOpenEditor) return RunWorkbench(command.file);
  // A bare tarn05k at a terminal is the workbench on Noname.asm; in a pipe
  // or a script it shows how to use it.
  if (command.kind == tarn::CommandKind::kUsage && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    return RunWorkbench(std::nullopt);
  }
  const int code = tarn::RunCommandLine(args, tarn::DefaultBatchSettings(), std::cout, std::cerr);
  std::cout.flush();
  return std::cout.fail() && code == 0 ? 1 : code;
}
