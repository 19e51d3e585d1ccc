// tarn05k: the 68HC05K workbench. Without a screen it runs one assembly
// (--assemble FILE) for Makefiles and CI; with a file name it opens the
// editor full screen on it.

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "platform/terminal.h"
#include "workbench/batch_assemble.h"

namespace {

// The editor alone on the whole screen, as the workbench will start it:
// the add-window keys, the name and a CR stuffed into the typeahead.
int RunEditorOn(const std::string& file) {
  plat::TerminalSession terminal;
  const plat::TerminalOpenResult opened = terminal.Open(plat::TerminalOptions{});
  if (!opened.ok) {
    std::fprintf(stderr, "tarn05k: %s\n", opened.error.c_str());
    return 2;
  }
  plat::Screen screen(terminal.GetDisplay());
  tarn::Editor editor(screen, terminal.GetKeyboard());
  tarn::EditorCommands commands;  // files, blocks, markers, search
  editor.AddExtension(&commands);
  editor.OpenFirstWindow();
  editor.StuffKeys(editor.Keys.KeysFor(tarn::cmd::kAddWindow) + file + "\r");
  editor.RunKeyboardLoop();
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
  if (command.kind == tarn::CommandKind::kOpenEditor) return RunEditorOn(command.file);
  const int code = tarn::RunCommandLine(args, tarn::DefaultBatchSettings(), std::cout, std::cerr);
  std::cout.flush();
  return std::cout.fail() && code == 0 ? 1 : code;
}
