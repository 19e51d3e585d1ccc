#include "workbench/child_programs.h"

#include <cstdlib>
#include <ostream>

#include "assembler/output_names.h"
#include "platform/console_window.h"
#include "platform/keys.h"

namespace tarn {
namespace {

bool IsUnnamed(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  return name.substr(slash == std::string::npos ? 0 : slash + 1) == kUnnamedWindow;
}

// The whole screen, cleared, as the active window.
void ClearWholeScreen(Shell& shell) {
  shell.screen.SetWindow(plat::kFullScreen);
  shell.screen.FillRect(plat::kFullScreen, ' ', 0x07);
  shell.screen.SetCursor(1, 1);
  shell.screen.Flush();
}

// Writes a failure at the top of the cleared screen and waits for Esc.
void ReportFailure(Shell& shell, const std::string& text) {
  plat::ConsoleWindow console(shell.screen);
  console.Write(text + " - hit <ESC> ");
  shell.screen.Flush();
  WaitForEsc(shell.keyboard);
}

// After a child program: the terminal window comes back through F7, and
// the editor draws its windows again.
void TakeScreenBack(Shell& shell) {
  ClearWholeScreen(shell);
  if (shell.serial.IsOpen()) shell.editor.StuffKeys(plat::KeyBytes(plat::keys::F(7)));
  shell.editor.RedrawAll();
}

// Runs program (looked for next to tarn05k, then on PATH) on the current
// window's object file, after closing that window.
void RunOnObjectFile(Shell& shell, const std::string& program, const std::string& programDir) {
  const std::string source = shell.editor.CurrentFileName();
  const std::string object = SimulatorObjectName(source);
  // Back from the child, the main loop reopens the file that was simulated.
  if (shell.editor.CloseCurrentWindow() && shell.editor.WindowCount() == 0 &&
      !IsUnnamed(source)) {
    shell.startName = source;
  }
  ClearWholeScreen(shell);
  const std::string path = plat::FindProgram(program, programDir);
  if (path.empty()) {
    ReportFailure(shell, "Cannot start " + program + ": not found" +
                             (programDir.empty() ? "" : " next to tarn05k or") + " on PATH");
  } else {
    const plat::ChildResult result = shell.runChild({path, "*", object}, shell.terminal);
    if (!result.started) {
      ReportFailure(shell, "Cannot start " + path + ": " + result.error);
    } else if (result.exitCode != 0) {
      // Its own last words went with the plain terminal; say that it failed.
      ClearWholeScreen(shell);
      ReportFailure(shell, program + " ended with exit status " + std::to_string(result.exitCode));
    }
  }
  TakeScreenBack(shell);
}

}  // namespace

std::string SimulatorObjectName(const std::string& sourceName) {
  return OutputFileName(sourceName, "s19");
}

std::string BoardProgramName() {
  const char* named = std::getenv(kBoardSetting);
  return named != nullptr && *named != '\0' ? named : kBoardProgram;
}

void DosShell(Shell& shell) {
  ClearWholeScreen(shell);
  shell.terminal.Suspend();
  shell.console << "\r\n *** Type EXIT to return to TARN ***\r\n\r\n\r\n" << std::flush;
  // The plain terminal stays in view until the key below: the shell's last
  // output is read there, under the question.
  plat::StaySuspended stay(shell.terminal);
  const plat::ChildResult result = shell.runChild({plat::ShellProgram()}, stay);
  shell.terminal.ResumeKeyboard();
  if (!result.started) {
    shell.console << "Cannot start " << plat::ShellProgram() << ": " << result.error
                  << " - hit <ESC> " << std::flush;
    WaitForEsc(shell.keyboard);
  }
  shell.console << "\r\nHit any key to return to TARN ..." << std::flush;
  shell.keyboard.ReadKey();
  // On a line of its own, so what the terminal shows after tarn05k ends
  // does not run into the question.
  shell.console << "\r\n" << std::flush;
  shell.terminal.Resume();
  TakeScreenBack(shell);
}

void RunSimulator(Shell& shell) { RunOnObjectFile(shell, kSimulatorProgram, shell.programDir); }

void RunBoardProgram(Shell& shell) { RunOnObjectFile(shell, BoardProgramName(), std::string{}); }

}  // namespace tarn
